#pragma once

// The MIDI driver for tests: in process and scriptable. A test adds the ports it wants, delivers
// input (system-exclusive data in pieces of any size, short messages between them), makes opens
// or sends fail with a text of its choice, makes a port vanish, and reads a log of everything sent
// and of every port opened and closed. Constructing one installs it as MidiDriver(); destroying it
// uninstalls it. Ports are known by their names; an input and an output may share a name.
//
// Input is delivered on the thread that calls Deliver...: the test's own thread, or one it starts
// to play the driver's thread. Everything else is meant for the test's main thread.

#include "MidiDriver.h"

#include <functional>
#include <memory>
#include <vector>

class TTestMidiDriver : public TMidiDriver {
public:
    struct TSent {
        QString Port;
        bool Sysex = false;
        std::vector<uint8_t> Bytes; // as they went out on the wire
    };

    TTestMidiDriver();
    ~TTestMidiDriver() override;

    // Ports of the machine, listed in the order they are added.
    void AddInput(const QString& name);
    void AddOutput(const QString& name);
    // The port disappears: it leaves the lists, opening it fails, and an open port on it receives
    // nothing more and fails every send.
    void RemoveInput(const QString& name);
    void RemoveOutput(const QString& name);
    // Whether virtual ports can be made (HasVirtualPorts).
    bool VirtualPorts = true;

    // The next `times` opens of the port fail with the text (-1: every open from now on).
    void FailInputOpen(const QString& name, const QString& text, int times = 1);
    void FailOutputOpen(const QString& name, const QString& text, int times = 1);
    // The next `times` opens of the input port open it but fail to start it.
    void FailInputStart(const QString& name, const QString& text, int times = 1);
    // Every send on the output port fails with the text from now on (empty text: sends work again).
    void FailSends(const QString& name, const QString& text);

    bool IsInputOpen(const QString& name) const;
    bool IsOutputOpen(const QString& name) const;

    // Input for the open input port of that name (also a virtual one), delivered to its callback
    // before the call returns. False when no such port is open.
    bool DeliverShort(const QString& name, uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);
    bool DeliverSysex(const QString& name, const uint8_t* data, int length);
    // The bytes in pieces of chunkSize bytes (the last one shorter); 0: in one piece.
    bool DeliverSysex(const QString& name, const std::vector<uint8_t>& bytes, int chunkSize = 0);
    // The driver lost that many messages there (TMidiInputKind::Lost).
    bool DeliverLost(const QString& name, int count);

    // Everything sent, in order. Benchmarks turn LogSends off to keep the log from growing.
    bool LogSends = true;
    std::vector<TSent> Sent;
    // Each sent message as upper-case hexadecimal bytes, "B0 62 0C".
    QStringList SentHex() const;
    // Opens and closes in order: "open output NAME", "open input NAME", "close input NAME",
    // "close output NAME"; failed opens as "failed open input NAME".
    QStringList Events;
    // Called with each event as it is logged, for a test that looks at the world at that moment.
    std::function<void(const QString&)> OnEvent;

    QString BackEnd() const override;
    QStringList InputNames() override;
    QStringList OutputNames() override;
    bool HasVirtualPorts() const override;
    TMidiOpened<TMidiInputPort> OpenInput(int port, TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenOutput(int port) override;
    TMidiOpened<TMidiInputPort> OpenVirtualInput(const QString& name,
                                                 TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenVirtualOutput(const QString& name) override;

    struct TPort;
    struct TState;

private:
    std::shared_ptr<TState> FState;
    QStringList FListedInputs;
    QStringList FListedOutputs;
    bool FInputsListed = false;
    bool FOutputsListed = false;

    std::shared_ptr<TPort> Find(bool input, const QString& name) const;
    void FailOpen(bool input, const QString& name, const QString& text, int times);
    std::shared_ptr<TPort> Present(bool input, int port);
    TMidiOpened<TMidiInputPort> Open(const std::shared_ptr<TPort>& port,
                                     TMidiInputCallback callback);
    TMidiOpened<TMidiOutputPort> Open(const std::shared_ptr<TPort>& port);
};
