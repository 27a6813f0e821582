#include "ProphetVSDevice.h"

#include "midi/ProphetVS.h"
#include "model/VSSysex.h"

TProphetVSDevice::TProphetVSDevice(TProphetVS& owner) : FOwner(owner) {}

void TProphetVSDevice::Receive(int length, const uint8_t* data) {
    FOwner.HandleMessage(length, data);
}

void TProphetVSDevice::Notice(const QString& text) {
    FOwner.Listener().LogNote(text);
}

bool TProphetVSDevice::Connect(int inputPort, int outputPort) {
    if (!Open(inputPort, outputPort))
        return false;
    Transmit(int(VSGreeting.size()), VSGreeting.data());
    return true;
}

bool TProphetVSDevice::TransmitShort(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!SendShort(status, data1, data2))
        return false;
    const uint8_t message[3] = {status, data1, data2};
    FOwner.Listener().LogTransmit(3, message);
    return true;
}

bool TProphetVSDevice::Transmit(int length, const uint8_t* data) {
    if (!Send(length, data))
        return false;
    FOwner.Listener().LogTransmit(length, data);
    return true;
}

bool TProphetVSDevice::SendNRPN(int16_t parameter, int16_t value) {
    FOwner.Listener().LogTransmitParameter(parameter, value);
    const uint8_t status = 0xB0 | (FRightChannel & 0x0F);
    const auto p = static_cast<uint16_t>(parameter);
    const auto v = static_cast<uint16_t>(value);
    bool sent = SendShort(status, 0x62, p & 0x7F);
    // SendShort stands left of && so that it runs even when an earlier send failed; the other
    // order would skip it. Parameter 130 goes out as low 2, high 1.
    sent = SendShort(status, 0x63, (p >> 7) & 0x7F) && sent;
    sent = SendShort(status, 0x26, v & 0x7F) && sent;
    sent = SendShort(status, 0x06, (v >> 7) & 0x7F) && sent;
    return sent;
}

namespace {
// An echo comes back within a few periods of the MIDI system; the instrument itself never
// answers a program change with one.
constexpr auto EchoWindow = std::chrono::milliseconds(400);
} // namespace

bool TProphetVSDevice::SendProgramChange(uint8_t program) {
    const auto status = uint8_t(0xC0 | (FRightChannel & 0x0F));
    if (!TransmitShort(status, program, 0))
        return false;
    // Recorded only after a successful send. A second program change overwrites the record, so
    // only the latest one can be recognised as an echo.
    FSentStatus = status;
    FSentProgram = program;
    FSentAt = std::chrono::steady_clock::now();
    return true;
}

bool TProphetVSDevice::IsOwnEcho(uint8_t status, uint8_t program) {
    // Status 0 means that nothing is pending; a sent status is at least 0xC0. The status includes
    // the channel, so the same program on another channel is no echo.
    if (FSentStatus == 0 || status != FSentStatus || program != FSentProgram ||
        std::chrono::steady_clock::now() - FSentAt > EchoWindow)
        return false;
    // Using up the record lets a second identical program change within the window count as a real
    // one.
    FSentStatus = 0;
    return true;
}
