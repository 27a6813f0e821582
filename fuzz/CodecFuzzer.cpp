// The program and bank codec and the parameter map, on any bytes.
//
// The input (a dump's body, see FuzzInput.h) is read as program dumps of 164 bytes, the last one
// padded with zeros, as many as it reaches (one at least, a bank's 100 at most); a whole bank
// image also goes through the bank's own packing. Properties:
// - packing what was unpacked gives the image back, with only the bits that carry nothing
//   cleared (the high nibble of every byte and the 9 bits after bit 647 of each program); packing
//   again after unpacking that changes nothing;
// - every parameter number reads without fault on whatever a dump holds;
// - the input's first 256 bytes, four at a time, are NRPN writes (a parameter number and a 14-bit
// value) on
//   program 0: a number that names nothing changes nothing and reads 0; for any other the value
//   read back is at most 0x3FC0 and writing it again changes nothing.

#include "FuzzInput.h"
#include "model/VSProgramBank.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bytes of a program dump as packing leaves them.
void ClearUnusedBits(uint8_t* dump) {
    for (int i = 0; i < TVSProgram::DumpSize; ++i)
        dump[i] &= 0x0F;
    dump[161] &= 0x0E; // bit 647 is the lowest of byte 161
    dump[162] = dump[163] = 0;
}

// The routing switches' numbers; with 0-101 they are the numbers that name a field.
bool NamesAField(uint16_t parameter) {
    static constexpr std::array<std::array<uint16_t, 2>, 7> Switches = {
        {{128, 137}, {144, 153}, {160, 174}, {176, 180}, {192, 195}, {208, 209}, {224, 226}}};
    if (parameter <= 101)
        return true;
    return std::any_of(Switches.begin(), Switches.end(), [parameter](const auto& range) {
        return parameter >= range[0] && parameter <= range[1];
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> body = DumpBody(data, size);
    std::array<uint8_t, TVSProgramBank::ImageSize> image{};
    std::memcpy(image.data(), body.data(), std::min(body.size(), image.size()));
    const int programs = std::clamp(
        int((body.size() + TVSProgram::DumpSize - 1) / std::size_t(TVSProgram::DumpSize)), 1,
        TVSProgramBank::ProgramCount);

    TVSProgramBank bank;
    std::array<uint8_t, TVSProgramBank::ImageSize> packed{};
    if (programs == TVSProgramBank::ProgramCount) {
        bank.Unpack(image.data());
        bank.Pack(packed.data());
    } else {
        for (int p = 0; p < programs; ++p) {
            bank.Programs[p].Unpack(image.data() + p * TVSProgram::DumpSize);
            bank.Programs[p].Pack(packed.data() + p * TVSProgram::DumpSize);
        }
    }
    for (int p = 0; p < programs; ++p)
        ClearUnusedBits(image.data() + p * TVSProgram::DumpSize);
    FUZZ_CHECK(packed == image, "packing gives back what was unpacked");
    for (int p = 0; p < programs; ++p) {
        TVSProgram again;
        again.Unpack(packed.data() + p * TVSProgram::DumpSize);
        FUZZ_CHECK(Packed(again) == Packed(bank.Programs[p]),
                   "unpacking and packing again changes nothing");
    }

    TVSProgram& program = bank.Programs[0];
    for (uint16_t parameter = 0; parameter < 300; ++parameter)
        (void)program.GetParameter(parameter);

    for (std::size_t i = 0; i + 4 <= body.size() && i < 4 * 64; i += 4) {
        const auto parameter = uint16_t(body[i] | body[i + 1] << 8);
        const auto value = uint16_t((body[i + 2] | body[i + 3] << 8) & 0x3FFF);
        const std::vector<uint8_t> before = Packed(program);
        program.SetParameter(parameter, value);
        if (!NamesAField(parameter)) {
            FUZZ_CHECK(Packed(program) == before, "a number that names nothing changes nothing");
            FUZZ_CHECK(program.GetParameter(parameter) == 0, "a number that names nothing reads 0");
            continue;
        }
        const uint16_t read = program.GetParameter(parameter);
        FUZZ_CHECK(read <= 0x3FC0, "a field that SetParameter wrote reads within 14 bits");
        const std::vector<uint8_t> written = Packed(program);
        program.SetParameter(parameter, read);
        FUZZ_CHECK(Packed(program) == written, "writing back the value read changes nothing");
    }
    return 0;
}
