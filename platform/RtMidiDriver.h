#pragma once

// The MIDI driver on RtMidi. On Linux it uses the ALSA sequencer when the machine has one, and a
// running JACK server otherwise (JACK_DEFAULT_SERVER picks the server, as for every JACK program);
// elsewhere the system's own MIDI API. The back end is chosen once, when the driver is built.
//
// - System-exclusive input is received (RtMidi drops it unless asked), and so are clock and
//   active sensing, as from any other MIDI driver. The back ends hand each system-exclusive
//   message over whole; where one returns pieces, the input buffers are large enough (64 KB)
//   for a 16405-byte bank dump to arrive in one. What a back end joins onto a message cut off
//   before its F7 (clocks, other messages, the next dump) is handed over as it came.
// - Every RtMidi error and warning is caught and comes back as the failure's text.
// - An output port connected to a port of another program checks before each send that the
//   port is still there, so a send to a vanished instrument fails instead of going nowhere.
// - On JACK, long system-exclusive messages go out in pieces of at most 1024 bytes, which a
//   receiver joins again: RtMidi's JACK output drops a single message longer than 16 KB.

#include "MidiDriver.h"

class TRtMidiDriver : public TMidiDriver {
public:
    // clientName: how this program shows itself to other MIDI programs and patchbays.
    explicit TRtMidiDriver(const QString& clientName);
    ~TRtMidiDriver() override;

    // The back end in use ("ALSA", "JACK", ...), or empty when none is available; then both
    // lists are empty and every open fails with a text that says why.
    QString BackEnd() const;

    QStringList InputNames() override;
    QStringList OutputNames() override;
    bool HasVirtualPorts() const override;
    TMidiOpened<TMidiInputPort> OpenInput(int port, TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenOutput(int port) override;
    TMidiOpened<TMidiInputPort> OpenVirtualInput(const QString& name,
                                                 TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenVirtualOutput(const QString& name) override;

private:
    int FApi = 0; // an RtMidi::Api, kept out of this header
    QString FClientName;
    QStringList FListedInputs;
    QStringList FListedOutputs;
    bool FInputsListed = false;
    bool FOutputsListed = false;
};
