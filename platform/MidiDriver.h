#pragma once

// The seam to the machine's MIDI ports. The program installs the machine's driver
// (SystemMidiDriver.h: JACK or RtMidi, library tamrix_platform_midi); tests install the
// scriptable in-process one (TestMidiDriver.h, library tamrix_platform_testing).
//
// - A port is named by its position in the list that InputNames() or OutputNames() returned
//   last; a port that has gone since then fails to open with a text that says so.
// - An open port is an object: destroying it closes the port.
// - Nothing here throws. Every failure comes back as a TMidiStatus that carries the driver's own
//   text, ready to be shown to the user.
// - Input arrives on the driver's own thread through the callback given when the port opened.
//   Everything else is called from one thread, the program's user-interface thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

struct TMidiStatus {
    enum TKind {
        Ok,
        OpenFailed,  // the port could not be opened; trying again may help
        StartFailed, // the input port opened, but its input could not be started
        SendFailed,  // the message was not sent
        Lost,        // not sent, because the port's peer or the MIDI system itself has gone
        Busy,        // not sent, because the MIDI system cannot take it now (try again later)
    };
    TKind Kind = Ok;
    QString Text; // the driver's description of the failure; empty on success

    bool IsOk() const { return Kind == Ok; }
    static TMidiStatus Failure(TKind kind, QString text) { return {kind, std::move(text)}; }
};

// What an input port delivers.
enum class TMidiInputKind {
    // One message other than system exclusive, always as 3 bytes: a one-byte message such as
    // FA (start) comes as FA 00 00, a two-byte one such as C0 05 as C0 05 00.
    Short,
    // System-exclusive data as the driver returns it: a whole message, or one piece of one (the
    // pieces of a message come in order and the last one ends in F7). A piece may be empty.
    SysexData,
    // Input lost before it could be delivered, here: `length` messages (no bytes; data is null).
    // The MIDI system's buffers were full. A system-exclusive message in progress does not go on.
    Lost,
};
using TMidiInputCallback =
    std::function<void(TMidiInputKind kind, const uint8_t* data, int length)>;

class TMidiInputPort {
public:
    // Closes the port. When the destructor returns, the callback is not running any more and
    // is never called again.
    virtual ~TMidiInputPort() = default;
};

class TMidiOutputPort {
public:
    // Closes the port once what was sent has left.
    virtual ~TMidiOutputPort() = default;
    // Sends never wait for the MIDI system: what cannot be taken at once fails.
    // One message other than system exclusive. Only as many bytes as its status needs go out
    // (MidiShortLength): a program change C0 05 00 is sent as C0 05.
    virtual TMidiStatus SendShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // A system-exclusive message (or any run of bytes), length at least 1. Returns when the
    // caller may reuse the bytes.
    virtual TMidiStatus SendSysex(const uint8_t* data, int length) = 0;
};

template <class TPort>
struct TMidiOpened {
    std::unique_ptr<TPort> Port; // null when the open failed
    TMidiStatus Status;
};
template <class TPort>
using TMidiOpenDone = std::function<void(TMidiOpened<TPort>)>;

class TMidiDriver {
public:
    virtual ~TMidiDriver() = default;

    // The MIDI system in use ("ALSA", "JACK", ...), or empty when there is none.
    virtual QString BackEnd() const = 0;
    // The ports present now, by name.
    virtual QStringList InputNames() = 0;
    virtual QStringList OutputNames() = 0;
    // Whether the driver can make ports of this program's own, to which other programs or the
    // system's patchbay connect.
    virtual bool HasVirtualPorts() const = 0;

    virtual TMidiOpened<TMidiInputPort> OpenInput(int port, TMidiInputCallback callback) = 0;
    virtual TMidiOpened<TMidiOutputPort> OpenOutput(int port) = 0;
    // A port of this program's own under the given name; fails where HasVirtualPorts() is false.
    virtual TMidiOpened<TMidiInputPort> OpenVirtualInput(const QString& name,
                                                         TMidiInputCallback callback) = 0;
    virtual TMidiOpened<TMidiOutputPort> OpenVirtualOutput(const QString& name) = 0;

    // The same as OpenInput, OpenOutput and OutputNames without holding the calling thread while
    // the MIDI system answers: `done` gets what those would return, on the calling thread's event
    // loop once it is known, or at once inside the call where the driver needs to ask no one. A
    // driver destroyed first never calls it. Here: the waiting calls, inside the call.
    virtual void BeginOpenInput(int port, TMidiInputCallback callback,
                                TMidiOpenDone<TMidiInputPort> done);
    virtual void BeginOpenOutput(int port, TMidiOpenDone<TMidiOutputPort> done);
    virtual void BeginOutputNames(std::function<void(QStringList)> done);
};

// Bytes that a message with this status byte has on the wire (1, 2 or 3), or 0 when the byte
// cannot start a short message (a data byte, F0 or F7).
int MidiShortLength(uint8_t status);

// The installed driver. Installing replaces the previous one; the caller keeps ownership.
TMidiDriver& MidiDriver();
void InstallMidiDriver(TMidiDriver* driver);
