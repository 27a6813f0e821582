// The librarian's system-exclusive file reader ("Load Sysex"), on any bytes as a file's content.
// Properties:
// - a refused file gives nothing, an accepted one a bank whose programs the file did not carry
//   are initial programs;
// - the file that "Save Sysex" writes of an accepted bank is accepted again and carries exactly
//   its programs that are not the initial program, each packing as it did.

#include "FuzzInput.h"
#include "librarian/SysexFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TSysexBank> read = ReadSysexFile(file);
    if (!read)
        return 0;
    FUZZ_CHECK(file.size() <= SysexFileLimit, "a file larger than the largest one was read");
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        FUZZ_CHECK(read->Carried[std::size_t(p)] ||
                       Packed(read->Bank.Programs[p]) == Packed(TVSProgram()),
                   "a program the file did not carry is not the initial program");
    const std::optional<TSysexBank> again = ReadSysexFile(SysexFile(read->Bank));
    FUZZ_CHECK(again.has_value(), "the file written of a bank read is refused");
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        const TVSProgram& program = read->Bank.Programs[p];
        FUZZ_CHECK(again->Carried[std::size_t(p)] == !program.IsInit(),
                   "the file written carries another set of programs");
        FUZZ_CHECK(Packed(again->Bank.Programs[p]) == Packed(program),
                   "a program packs otherwise after writing and reading");
    }
    return 0;
}
