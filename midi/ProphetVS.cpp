#include "ProphetVS.h"

#include "model/VSSysex.h"

#include <algorithm>
#include <array>

TProphetVS* ProphetVS = nullptr;

int16_t TProphetVS::ReceivedParameter = 0;
int16_t TProphetVS::ReceivedValue = 0;

namespace {

// What stands in for the shell until it installs its own: no announcements, default settings.
TProphetVSListener NoListener;
TLinkSettings DefaultSettings;

constexpr uint8_t ScratchProgram = 99; // what synchronisation writes and selects

} // namespace

TProphetVS::TProphetVS() : FDevice(*this) {}

TProphetVS::~TProphetVS() = default;

void TProphetVS::SetListener(TProphetVSListener* listener) {
    FListener = listener;
}

void TProphetVS::SetSettings(TLinkSettings* settings) {
    FSettings = settings;
}

TProphetVSListener& TProphetVS::Listener() const {
    return FListener ? *FListener : NoListener;
}

TLinkSettings& TProphetVS::Settings() const {
    return FSettings ? *FSettings : DefaultSettings;
}

// The tests in this order; the first that matches handles the message. A short message whose
// data bytes are not 0-127 is no MIDI message (only a faulty driver delivers one), and neither is
// a dump with a status byte inside; each ends as an announced unknown message, so it can neither
// select nor request nor set anything. So does the echo of a program change sent a moment ago
// (an output connected back to the input), which would otherwise start an endless round of
// requests and dumps.
void TProphetVS::HandleMessage(int length, const uint8_t* data) {
    if (length == 3 && (data[0] & 0xF0) == 0xC0 && IsVSDataByte(data[1]) &&
        !FDevice.IsOwnEcho(data[0], data[1])) {
        FProgramNumber = data[1];
        Listener().BroadcastProgramSelected();
        RequestProgram(FProgramNumber);
        return;
    }
    if (length == 3 && data[0] == (0xB0 | (FDevice.FRightChannel & 0x0F)) &&
        IsVSDataByte(data[1]) && IsVSDataByte(data[2])) {
        ControllerReceived(data[1], data[2]);
        return;
    }
    const auto size = std::size_t(std::max(length, 0));
    if (VSDumpKind(data, size) == TVSDump::Program) {
        FProgramNumber = data[3];
        FEditBuffer.Unpack(data + VSDumpHeaderSize);
        // During a bank upload the shell stores the program and requests the next one here,
        // which moves the program number on; the program change follows that number.
        Listener().BroadcastProgramReceived();
        FDevice.SendProgramChange(FProgramNumber);
        return;
    }
    if (VSDumpHead(data, size) == TVSDump::Bank) {
        FBank.Name = "Prophet VS program bank";
        FBank.Unpack(data + VSDumpHeaderSize);
        Listener().BroadcastBankReceived();
        return;
    }
    Listener().BroadcastMidiMessage(length, data);
}

void TProphetVS::ControllerReceived(uint8_t controller, uint8_t value) {
    switch (controller) {
    case 99:
        ReceivedParameter = int16_t((ReceivedParameter & 0x7F) | value << 7);
        break;
    case 98:
        ReceivedParameter = int16_t((ReceivedParameter & 0x3F80) | value);
        break;
    case 38:
        ReceivedValue = int16_t((ReceivedValue & 0x3F80) | value);
        break;
    case 6:
        ReceivedValue = int16_t((ReceivedValue & 0x7F) | value << 7);
        FEditBuffer.SetParameter(uint16_t(ReceivedParameter), uint16_t(ReceivedValue));
        Listener().BroadcastParameterChanged(ReceivedParameter, ReceivedValue);
        break;
    default: // other controllers on the right channel are neither applied nor announced
        break;
    }
}

bool TProphetVS::RequestProgram(uint8_t program) {
    FProgramNumber = program;
    ++FRequestCount;
    const auto request = VSDumpRequest(program);
    return FDevice.Transmit(int(request.size()), request.data());
}

bool TProphetVS::SendProgram(uint8_t program, const TVSProgram& source) {
    if (!Settings().PatchWriteEnabled())
        return false;
    std::array<uint8_t, VSProgramDumpSize> dump;
    WriteVSProgramDump(dump.data(), program, source);
    return FDevice.Transmit(VSProgramDumpSize, dump.data());
}

bool TProphetVS::SendParameter(int16_t parameter) {
    const auto value = int16_t(FEditBuffer.GetParameter(uint16_t(parameter)));
    return SendParameterValue(parameter, value);
}

bool TProphetVS::SendParameterValue(int16_t parameter, int16_t value) {
    return FDevice.SendNRPN(parameter, value);
}

bool TProphetVS::Synchronize() {
    if (!Settings().SynchronizeEnabled())
        return false;
    if (!SendProgram(ScratchProgram, FEditBuffer))
        return false;
    FProgramNumber = ScratchProgram;
    return FDevice.SendProgramChange(ScratchProgram);
}
