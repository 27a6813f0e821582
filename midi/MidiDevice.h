#pragma once

// TMidiDevice: one MIDI input port and one output port, opened as a pair through the installed
// MIDI driver (platform/MidiDriver.h). It sends short and system-exclusive messages, and turns
// what the driver delivers into complete messages: a short message as 3 bytes (a one-byte message
// such as FA as FA 00 00), a system-exclusive message as one run of bytes from F0 to its F7, at
// most 65536 bytes. Each complete message is handed, as its own copy and in arrival order, to the
// thread that built the device (the user-interface thread) through Qt's event queue, and given
// there to Receive. Messages still waiting when the input port closes are dropped.
//
// Port numbers: an input port is its position in the driver's input list; an output port is its
// position in the driver's output list, or -1 for the program's own virtual output port
// (VirtualOutputName), which the user connects to the instrument. Where the driver has no
// virtual ports, -1 opens the first output port.
//
// A port that cannot be opened shows the driver's text in a message box ("MIDI output port" or
// "MIDI input port", Retry and Cancel); an input that opens but cannot be started shows it with
// OK only. Sends report failure as false and show nothing.

#include "platform/MidiDriver.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class QObject;

class TMidiDevice {
public:
    static constexpr int SysexBufferSize = 65536;
    static const QString VirtualOutputName;

    TMidiDevice();
    virtual ~TMidiDevice();
    TMidiDevice(const TMidiDevice&) = delete;
    TMidiDevice& operator=(const TMidiDevice&) = delete;

    // Output first, then input; true when both are open, else both are closed.
    bool Open(int inputPort, int outputPort);
    bool OpenInput(int port);
    bool OpenOutput(int port);
    void Close();
    void CloseInput();
    void CloseOutput();
    bool IsOpen() const;

    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2);
    // A message of any length: 1 to 3 bytes go out as one short message, 4 or more as a
    // system-exclusive message. Returns when the bytes may be reused.
    bool Send(int length, const uint8_t* data);

    // One complete incoming message, on the user-interface thread; the bytes are valid during
    // the call. Does nothing here.
    virtual void Receive(int length, const uint8_t* data);

private:
    class TQueue;

    std::unique_ptr<TMidiInputPort> FInput;
    std::unique_ptr<TMidiOutputPort> FOutput;
    std::array<uint8_t, SysexBufferSize> FSysexBuffer{};
    int FSysexLength = 0;
    std::atomic<bool> FInputOpen{
        false}; // written by the user-interface thread, read by the driver's
    bool FOutputOpen = false;
    std::unique_ptr<QObject>
        FQueue; // receives the handed-over messages on the user-interface thread

    // On the driver's thread.
    void MidiInCallback(TMidiInputKind kind, const uint8_t* data, int length);
    void HandOver(int length, const uint8_t* data);
};
