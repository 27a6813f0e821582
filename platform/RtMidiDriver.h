#pragma once

// The MIDI driver on RtMidi: on Linux the ALSA sequencer, elsewhere the system's own MIDI API.
// JACK is served by our own client (JackMidiDriver.h). The back end is chosen once, when the
// driver is built.
//
// - System-exclusive input is received (RtMidi drops it unless asked), and so are clock and
//   active sensing, as from any other MIDI driver. The input buffers are large enough (64 KB)
//   for a 16405-byte bank dump to arrive in one piece. What RtMidi hands back is split as it was
//   on the line (MidiSplitter.h): a status byte without its data bytes is dropped, never
//   completed.
// - Every RtMidi error and warning is caught and comes back as the failure's text.
// - An output port connected to a port of another program looks, at most every 250 ms, whether
//   that port is still there, so that sends to a vanished instrument fail (TMidiStatus::Lost)
//   instead of going nowhere.

#include "MidiDriver.h"

class TRtMidiDriver : public TMidiDriver {
public:
    // clientName: how this program shows itself to other MIDI programs and patchbays.
    explicit TRtMidiDriver(const QString& clientName);
    ~TRtMidiDriver() override;

    // The back end in use ("ALSA", "JACK", ...), or empty when none is available; then both
    // lists are empty and every open fails with a text that says why.
    QString BackEnd() const override;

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
