/*
 * Acts out the instrument on complete messages: Receive sorts each by length, status and channel,
 * then changes the bank or the edit buffer, or returns a dump. Program data travels between Bank
 * and the wire through Pack and Unpack, placed after a four-byte header and closed by F7. The edit
 * buffer is a separate copy, filled by SelectProgram and then altered by NRPN changes, which
 * Controller gathers over several messages in FParameter and FValue.
 */
#include "SimInstrument.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint8_t Manufacturer = 0x01;
constexpr uint8_t Request = 0x00;
constexpr uint8_t Dump = 0x0A;
constexpr uint8_t AllPrograms = 0x64;

// The length is compared first, since std::equal would otherwise read past the end of a short
// message.
bool Starts(const TSimMessage& m, std::initializer_list<uint8_t> head) {
    return m.size() >= head.size() && std::equal(head.begin(), head.end(), m.begin());
}

} // namespace

std::vector<TSimMessage> TSimInstrument::Receive(const TSimMessage& m) {
    if (m.empty())
        return {};
    const uint8_t status = m[0];
    // The channel sits in the status byte's low four bits, so a program change on another channel
    // matches no branch and is ignored.
    if (m.size() == 2 && status == (0xC0 | Channel)) {
        SelectProgram(m[1]);
    } else if (m.size() == 3 && status == (0xB0 | Channel)) {
        Controller(m[1], m[2]);
    } else if (m.size() == 5 && Starts(m, {0xF0, Manufacturer, Request}) && m[3] < 100 &&
               m[4] == 0xF7) {
        // With Answering off the request is still recognised but falls through to the empty
        // result. The m[3] < 100 test keeps the index inside the bank.
        if (Answering)
            return {SingleDump(m[3], Bank.Programs[m[3]])};
    } else if (m.size() == SingleDumpSize && Starts(m, {0xF0, Manufacturer, Dump}) && m[3] < 100 &&
               m.back() == 0xF7) {
        // This changes the stored program alone; the edit buffer keeps its contents even when that
        // program is the selected one.
        Bank.Programs[m[3]].Unpack(m.data() + 4);
    }
    return {};
}

void TSimInstrument::Controller(uint8_t number, uint8_t value) {
    switch (number) {
    case 99:
        // Each half replaces its own seven bits and keeps the other's: 99 with 1, then 98 with 5,
        // gives 1 << 7 | 5 = 133.
        FParameter = static_cast<uint16_t>((FParameter & 0x7F) | value << 7);
        break;
    case 98:
        FParameter = static_cast<uint16_t>((FParameter & 0x3F80) | value);
        break;
    case 38:
        FValue = static_cast<uint16_t>((FValue & 0x3F80) | value);
        break;
    case 6:
        FValue = static_cast<uint16_t>((FValue & 0x7F) | value << 7);
        // Controller 6 is what applies the value, so 38 has to come before it. Both numbers stay
        // set afterwards: a further 6 alone changes the same parameter, with the earlier low bits.
        EditBuffer.SetParameter(FParameter, FValue);
        break;
    default:
        break;
    }
}

std::optional<std::string> TSimInstrument::LoadBank(const std::vector<uint8_t>& bytes) {
    // The two accepted sizes differ by the five framing bytes, so the length alone tells an image
    // from a dump.
    if (bytes.size() == static_cast<std::size_t>(TVSProgramBank::ImageSize)) {
        Bank.Unpack(bytes.data());
        return std::nullopt;
    }
    if (bytes.size() != BankDumpSize)
        return "a bank file has " + std::to_string(TVSProgramBank::ImageSize) +
               " bytes and a bank dump " + std::to_string(BankDumpSize) + "; this one has " +
               std::to_string(bytes.size());
    if (!Starts(bytes, {0xF0, Manufacturer, Dump, AllPrograms}) || bytes.back() != 0xF7)
        return "not a Prophet VS bank dump (it does not begin with F0 01 0A 64 and end with F7)";
    Bank.Unpack(bytes.data() + 4);
    return std::nullopt;
}

void TSimInstrument::SelectProgram(uint8_t program) {
    if (program >= TVSProgramBank::ProgramCount)
        return;
    ProgramNumber = program;
    EditBuffer = Bank.Programs[program];
}

TSimMessage TSimInstrument::ProgramChange(uint8_t program) const {
    // The mask keeps the data byte below 0x80, where it would otherwise read as a status byte.
    return {static_cast<uint8_t>(0xC0 | Channel), static_cast<uint8_t>(program & 0x7F)};
}

std::vector<TSimMessage> TSimInstrument::ParameterChange(uint16_t parameter, uint16_t value) const {
    const auto status = static_cast<uint8_t>(0xB0 | Channel);
    auto bits = [](uint16_t v, int shift) { return static_cast<uint8_t>((v >> shift) & 0x7F); };
    // The order matches what Controller expects, with 6 last. A value of 300 goes out as 38 with
    // 44, then 6 with 2, since 2 * 128 + 44 = 300.
    return {{status, 99, bits(parameter, 7)},
            {status, 98, bits(parameter, 0)},
            {status, 38, bits(value, 0)},
            {status, 6, bits(value, 7)}};
}

TSimMessage TSimInstrument::SingleDump(uint8_t program, const TVSProgram& source) {
    TSimMessage m(SingleDumpSize);
    m[0] = 0xF0;
    m[1] = Manufacturer;
    m[2] = Dump;
    m[3] = program;
    source.Pack(m.data() + 4);
    m.back() = 0xF7;
    return m;
}

TSimMessage TSimInstrument::BankDump() const {
    TSimMessage m(BankDumpSize);
    m[0] = 0xF0;
    m[1] = Manufacturer;
    m[2] = Dump;
    m[3] = AllPrograms;
    Bank.Pack(m.data() + 4);
    m.back() = 0xF7;
    return m;
}
