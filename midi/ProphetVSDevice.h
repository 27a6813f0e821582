#pragma once

// TProphetVSDevice: the MIDI device as the instrument needs it. It knows the instrument's two MIDI
// channels (0-15, both 0 at every start; only the right one is used: every channel message goes
// out on it, and parameter changes are received on it alone), greets the instrument when its
// ports open (F0 01 7E F7), sends a parameter change as four NRPN controller messages and a
// program change, writes every transmission into the MIDI monitor through the owner's listener,
// and passes every complete incoming message to the owner's dispatch.
//
// It lives as TProphetVS::FDevice; the owner is the TProphetVS that holds it.

#include "midi/MidiDevice.h"

#include <chrono>
#include <cstdint>

class TProphetVS;

class TProphetVSDevice : public TMidiDevice {
public:
    explicit TProphetVSDevice(TProphetVS& owner);

    uint8_t FLeftChannel = 0;  // shown and set by the MIDI channels panel, used by nothing else
    uint8_t FRightChannel = 0; // the channel of everything sent and of the parameters received

    // Gives the message to TProphetVS::HandleMessage of the owner.
    void Receive(int length, const uint8_t* data) override;
    // Into the MIDI monitor, through the owner's listener.
    void Notice(const QString& text) override;

    // Opens the port pair (TMidiDevice::Open) and greets the instrument; false only when the
    // ports cannot be opened.
    bool Connect(int inputPort, int outputPort);
    // Send, then write the monitor line of a successful send (a short message as its 3 bytes).
    bool TransmitShort(uint8_t status, uint8_t data1, uint8_t data2);
    bool Transmit(int length, const uint8_t* data);
    // The monitor line first (whether or not the sends succeed), then controllers 98, 99, 38
    // and 6 with bits 0-6 and 7-13 of the parameter and of the value; all four are sent even
    // when one fails; true when all four went out.
    bool SendNRPN(int16_t parameter, int16_t value);
    bool SendProgramChange(uint8_t program);
    // Whether a received program change is the echo of the one this device sent last, a
    // moment before (an output connected back to the input); an echo is recognised once.
    bool IsOwnEcho(uint8_t status, uint8_t program);

private:
    TProphetVS& FOwner;
    // The last program change sent, and when.
    uint8_t FSentStatus = 0;
    uint8_t FSentProgram = 0;
    std::chrono::steady_clock::time_point FSentAt{};
};
