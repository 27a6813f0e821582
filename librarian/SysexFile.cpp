#include "SysexFile.h"

QByteArray SysexFile(const TVSProgramBank& bank) {
    QByteArray file;
    file.reserve(SysexFileLimit);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        const TVSProgram& program = bank.Programs[p];
        if (program.IsInit())
            continue;
        QByteArray message(VSProgramDumpSize, '\0');
        WriteVSProgramDump(reinterpret_cast<uint8_t*>(message.data()), uint8_t(p), program);
        file += message;
    }
    return file;
}

std::optional<TSysexBank> ReadSysexFile(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const auto size = std::size_t(bytes.size());
    TSysexBank read;
    if (size == VSBankDumpSize) {
        if (VSDumpKind(data, size) != TVSDump::Bank)
            return std::nullopt;
        read.Bank.Unpack(data + VSDumpHeaderSize);
        read.Carried.fill(true);
        return read;
    }
    if (size % VSProgramDumpSize != 0 || bytes.size() > SysexFileLimit)
        return std::nullopt;
    // Every message is looked at before any is unpacked, so that a refused file costs little.
    for (std::size_t at = 0; at < size; at += VSProgramDumpSize)
        if (VSDumpKind(data + at, VSProgramDumpSize) != TVSDump::Program)
            return std::nullopt;
    for (std::size_t at = 0; at < size; at += VSProgramDumpSize) {
        const uint8_t program = data[at + 3];
        read.Bank.Programs[program].Unpack(data + at + VSDumpHeaderSize);
        read.Carried[program] = true;
    }
    return read;
}
