#include "VSSysex.h"

#include <algorithm>

namespace {

void WriteDumpFrame(uint8_t* message, uint8_t program, std::size_t size) {
    message[0] = VSSysexStart;
    message[1] = VSManufacturer;
    message[2] = VSDumpCommand;
    message[3] = program;
    message[size - 1] = VSSysexEnd;
}

} // namespace

std::array<uint8_t, 5> VSDumpRequest(uint8_t program) {
    return {VSSysexStart, VSManufacturer, VSDumpRequestCommand, program, VSSysexEnd};
}

void WriteVSProgramDump(uint8_t* message, uint8_t program, const TVSProgram& source) {
    WriteDumpFrame(message, program, VSProgramDumpSize);
    source.Pack(message + VSDumpHeaderSize);
}

void WriteVSBankDump(uint8_t* message, const TVSProgramBank& bank) {
    WriteDumpFrame(message, VSWholeBank, VSBankDumpSize);
    bank.Pack(message + VSDumpHeaderSize);
}

TVSDump VSDumpKind(const uint8_t* message, std::size_t size) {
    const TVSDump kind = VSDumpHead(message, size);
    return kind != TVSDump::None && message[size - 1] == VSSysexEnd ? kind : TVSDump::None;
}

TVSDump VSDumpHead(const uint8_t* message, std::size_t size) {
    if (size != VSProgramDumpSize && size != VSBankDumpSize)
        return TVSDump::None;
    const bool framed = message[0] == VSSysexStart && message[1] == VSManufacturer &&
                        message[2] == VSDumpCommand &&
                        std::all_of(message + 1, message + size - 1, IsVSDataByte);
    if (!framed)
        return TVSDump::None;
    if (size == VSProgramDumpSize && message[3] <= VSLastProgram)
        return TVSDump::Program;
    if (size == VSBankDumpSize && message[3] == VSWholeBank)
        return TVSDump::Bank;
    return TVSDump::None;
}
