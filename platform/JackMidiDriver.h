#pragma once

// The MIDI driver on a JACK server of its own making (JackClient.h), for machines without an ALSA
// sequencer: JACK_DEFAULT_SERVER picks the server, as for every JACK program. Two clients per
// driver, one for the output ports (under the program's name) and one for the input ports (the
// name and " in"): a single client that both reads from and writes to the instrument's client
// would close a loop in JACK's graph, which the server breaks at a random place, so that input
// often came a cycle late. Each open port is a port of one of them, connected to the port of
// another program that the lists named (or, for a virtual port, left for others to connect to).
//
// - Nothing on the user-interface thread waits for the server beyond a bound: a send is taken
//   into a ring at once or fails at once (the ring is full while the server runs no cycles), and
//   a request to a server that does not answer in time fails with a text that says so.
// - A server that shuts down makes every later send fail (TMidiStatus::Lost); the input ports
//   go quiet. Once a server runs again, the next listing or opening finds it with a new client.
// - Building one makes SIGPIPE ignored in the whole program, so that a write of libjack to a
//   server that has just died fails instead of ending the program.
// - A send to a port whose connection has gone fails (Lost). When a port of the same name comes
//   back, the port is connected to it again, and sends work again.

#include "MidiDriver.h"

#include <memory>

class TJackClient;

class TJackMidiDriver : public TMidiDriver {
public:
    // clientName: how this program shows itself to other JACK programs and patchbays.
    explicit TJackMidiDriver(const QString& clientName);
    ~TJackMidiDriver() override;

    // Whether a server answered; without one both lists are empty and every open fails.
    bool Running();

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
    QString FClientName;
    std::shared_ptr<TJackClient> FClients[2]; // the output ports' client, the input ports'

    QStringList FListedInputs;
    QStringList FListedOutputs;
    bool FInputsListed = false;
    bool FOutputsListed = false;

    // The client of that side, opened again where the server went away; null with the reason.
    std::shared_ptr<TJackClient> Client(bool input, QString& failure);
    QStringList List(bool input);
    TMidiOpened<TMidiInputPort> OpenIn(const QString& peer, const QString& name,
                                       TMidiInputCallback callback);
    TMidiOpened<TMidiOutputPort> OpenOut(const QString& peer, const QString& name);
};
