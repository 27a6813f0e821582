#pragma once

// TMidiDevice: one MIDI input port and one output port, opened as a pair through the installed
// MIDI driver (platform/MidiDriver.h). It sends short and system-exclusive messages, and turns
// what the driver delivers into complete messages: a short message as 3 bytes (a one-byte message
// such as FA as FA 00 00), a system-exclusive message as one run of bytes from F0 to its F7, at
// most 65536 bytes. A real-time message (F8-FF: clock, active sensing, start, stop) may come
// between the pieces of a system-exclusive message, as MIDI allows: it is handed over in its place
// and the assembly goes on; any other short message abandons the assembly.
//
// Each complete message is handed, as its own copy and in arrival order, to the thread that built
// the device (the user-interface thread) through a queue of bounded size (QueueBound bytes, 20
// seconds of a MIDI line at full speed), and given there to Receive. What finds the queue full is
// dropped and counted (DroppedMessages), and so is what the driver says it lost on the way; the
// count goes to Notice. Messages still waiting when the input port closes are dropped.
//
// Port numbers: an input port is its position in the driver's input list; an output port is its
// position in the driver's output list, or -1 for the machine's first output port, as a mapper
// sends to the default device.
//
// Opening asks the driver without holding the thread (TMidiDriver::BeginOpen...): until the
// result is known, the thread's event loop runs on (a nested loop), so that the window keeps
// painting and answering and timers keep firing; CancelOpen gives the wait up.
//
// A port that cannot be opened shows the driver's text in a message box ("MIDI output port" or
// "MIDI input port", Retry and Cancel); an input that opens but cannot be started shows it with
// OK only. Sends report failure as false and show nothing; the first send that fails because the
// instrument's port or the MIDI system has gone is told to Notice, once until a send works again.

#include "platform/MidiDriver.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class TMidiDevice {
public:
    static constexpr int SysexBufferSize = 65536;
    static constexpr int QueueBound = 1 << 16;

    TMidiDevice();
    virtual ~TMidiDevice();
    TMidiDevice(const TMidiDevice&) = delete;
    TMidiDevice& operator=(const TMidiDevice&) = delete;

    // Output first, then input; true when both are open, else both are closed.
    bool Open(int inputPort, int outputPort);
    bool OpenInput(int port);
    bool OpenOutput(int port);
    // Gives up the opening under way: Open, OpenInput or OpenOutput returns false at once, with
    // no message, and a port that opens later closes again.
    void CancelOpen();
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
    // A line for the MIDI monitor about the link itself (messages dropped, a connection lost), on
    // the user-interface thread. Does nothing here.
    virtual void Notice(const QString& text);

    // Whether the last send failed because the instrument's port or the MIDI system has gone,
    // and none has worked since.
    bool ConnectionLost() const { return FLossNoticed; }

    // Incoming messages dropped because the queue to the user-interface thread was full, or lost
    // inside the driver.
    int DroppedMessages() const;

private:
    class TQueue;

    std::unique_ptr<TMidiInputPort> FInput;
    std::unique_ptr<TMidiOutputPort> FOutput;
    std::array<uint8_t, SysexBufferSize> FSysexBuffer{};
    int FSysexLength = 0;
    std::atomic<bool> FInputOpen{
        false}; // written by the user-interface thread, read by the driver's
    bool FOutputOpen = false;
    bool FLossNoticed = false; // a send failed for a lost connection, and none has worked since
    std::unique_ptr<TQueue> FQueue; // hands the messages over to the user-interface thread
    class QEventLoop* FWaiting = nullptr; // the loop that waits for an opening
    bool FOpenCancelled = false;

    template <class TResult, class TBegin>
    std::optional<TResult> Await(TBegin begin);

    // On the driver's thread.
    void MidiInCallback(TMidiInputKind kind, const uint8_t* data, int length);
    void HandOver(int length, const uint8_t* data);
    bool Sent(const TMidiStatus& status);
};
