/*
 * Turns a program bank into a run of single-program messages, and reads such a run or a whole-bank
 * message back. Reading picks the form by the file's size, checks the framing through IsMessage
 * and only then unpacks into a fresh bank. Both directions share the size constants, so header,
 * dump and end byte fall in the same places.
 */
#include "SysexFile.h"

#include <algorithm>

namespace {

constexpr uint8_t SysexStart = 0xF0, SysexEnd = 0xF7;
constexpr uint8_t Sequential = 0x01, Dump = 0x0A;
constexpr uint8_t WholeBank = 0x64;
constexpr qsizetype Header = 4;
constexpr qsizetype ProgramMessageSize = Header + TVSProgram::DumpSize + 1;
constexpr qsizetype BankMessageSize = Header + TVSProgramBank::ImageSize + 1;

// F0 01 0A number ... F7 over `size` bytes, with nothing but data bytes between.
bool IsMessage(const uint8_t* message, qsizetype size) {
    // Byte 3, the number, is not tested here: the callers check it. The size must be at least
    // Header + 1.
    return message[0] == SysexStart && message[1] == Sequential && message[2] == Dump &&
           message[size - 1] == SysexEnd &&
           std::all_of(message + Header, message + size - 1, [](uint8_t b) { return b < 0x80; });
}

} // namespace

QByteArray SysexFile(const TVSProgramBank& bank) {
    QByteArray file;
    file.reserve(SysexFileLimit);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        const TVSProgram& program = bank.Programs[p];
        if (program.IsInit())
            continue;
        QByteArray message(ProgramMessageSize, '\0');
        auto* bytes = reinterpret_cast<uint8_t*>(message.data());
        bytes[0] = SysexStart;
        bytes[1] = Sequential;
        bytes[2] = Dump;
        bytes[3] = uint8_t(p);
        program.Pack(bytes + Header);
        bytes[ProgramMessageSize - 1] = SysexEnd;
        file += message;
    }
    return file;
}

std::optional<TSysexBank> ReadSysexFile(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    TSysexBank read;
    // Comparing the size first ensures that data[3] exists. 16405 bytes divided by 169 leave 12,
    // so no run of program messages has this size.
    if (size == BankMessageSize && data[3] == WholeBank) {
        if (!IsMessage(data, size))
            return std::nullopt;
        read.Bank.Unpack(data + Header);
        read.Carried.fill(true);
        return read;
    }
    // An empty file leaves remainder 0, skips both loops and gives a bank with no program marked
    // as carried.
    if (size % ProgramMessageSize != 0 || size > SysexFileLimit)
        return std::nullopt;
    // Every message is looked at before any is unpacked, so that a refused file costs little.
    for (qsizetype at = 0; at < size; at += ProgramMessageSize)
        if (!IsMessage(data + at, ProgramMessageSize) ||
            data[at + 3] >= TVSProgramBank::ProgramCount)
            return std::nullopt;
    for (qsizetype at = 0; at < size; at += ProgramMessageSize) {
        const uint8_t program = data[at + 3];
        read.Bank.Programs[program].Unpack(data + at + Header);
        read.Carried[program] = true;
    }
    return read;
}
