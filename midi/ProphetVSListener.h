#pragma once

// How the instrument link reaches the shell: the main window implements this to pass what was
// received on to the open panels, and to write the transmissions into the MIDI monitor while it
// is open. Until the shell installs one, every call does nothing.

#include <QString>

#include <cstdint>

class TProphetVSListener {
public:
    virtual ~TProphetVSListener() = default;

    // A complete message that the dispatch did not consume; the bytes are valid during the call.
    virtual void BroadcastMidiMessage(int /*length*/, const uint8_t* /*data*/) {}
    // A single-program dump was unpacked into the edit buffer.
    virtual void BroadcastProgramReceived() {}
    // A whole-bank dump was unpacked into the bank.
    virtual void BroadcastBankReceived() {}
    // A program change was received; the program number holds it.
    virtual void BroadcastProgramSelected() {}
    // A received NRPN value was applied to the edit buffer.
    virtual void BroadcastParameterChanged(int16_t /*parameter*/, int16_t /*value*/) {}

    // Monitor lines: a message sent successfully, and a parameter change about to be sent.
    virtual void LogTransmit(int /*length*/, const uint8_t* /*data*/) {}
    virtual void LogTransmitParameter(int16_t /*parameter*/, int16_t /*value*/) {}
    // A line about the link itself: messages dropped, a connection lost.
    virtual void LogNote(const QString& /*text*/) {}
};
