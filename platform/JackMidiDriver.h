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
//   a request to a server that does not answer in time fails with a text that says so. The
//   Begin... operations wait for nothing at all: the request runs on the client's control
//   thread and its result comes to the user-interface thread's event loop.
// - A server that shuts down makes every later send fail (TMidiStatus::Lost); the input ports
//   go quiet. Once a server runs again, the next listing or opening finds it with a new client.
// - Building one makes SIGPIPE ignored in the whole program, so that a write of libjack to a
//   server that has just died fails instead of ending the program.
// - A send to a port whose connection has gone fails (Lost). When a port of the same name comes
//   back, the port is connected to it again, and sends work again.

#include "MidiDriver.h"

#include <chrono>
#include <memory>

class TJackClient;
struct TJackBounds;

class TJackMidiDriver : public TMidiDriver {
public:
    // What this driver's clients did, for tests.
    struct TCounts {
        unsigned PortsRegistered = 0;
        unsigned ControlWakes = 0; // of the clients' control threads
    };

    // clientName: how this program shows itself to other JACK programs and patchbays. The
    // bounds of its requests are the defaults of TJackBounds unless given.
    explicit TJackMidiDriver(const QString& clientName);
    TJackMidiDriver(const QString& clientName, const TJackBounds& bounds);
    ~TJackMidiDriver() override;

    // Whether a server answered; without one both lists are empty and every open fails.
    bool Running();
    TCounts Counts() const;

    QString BackEnd() const override;
    QStringList InputNames() override;
    QStringList OutputNames() override;
    bool HasVirtualPorts() const override;
    TMidiOpened<TMidiInputPort> OpenInput(int port, TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenOutput(int port) override;
    TMidiOpened<TMidiInputPort> OpenVirtualInput(const QString& name,
                                                 TMidiInputCallback callback) override;
    TMidiOpened<TMidiOutputPort> OpenVirtualOutput(const QString& name) override;
    void BeginOpenInput(int port, TMidiInputCallback callback,
                        TMidiOpenDone<TMidiInputPort> done) override;
    void BeginOpenOutput(int port, TMidiOpenDone<TMidiOutputPort> done) override;
    void BeginOutputNames(std::function<void(QStringList)> done) override;

private:
    struct TSide; // the clients' names, the listed ports and what a late answer must find

    QString FClientName;
    std::unique_ptr<TJackBounds> FBounds;
    std::shared_ptr<TJackClient> FClients[2]; // the output ports' client, the input ports'
    std::shared_ptr<TSide> FSide;

    // The client of that side, opened again where the server went away: waiting for it (null
    // with the reason), or not (ClientNow: its requests wait behind its opening).
    std::shared_ptr<TJackClient> Client(bool input, QString& failure);
    std::shared_ptr<TJackClient> ClientNow(bool input);
    QString SideName(bool input) const;
    QStringList OwnClients() const;
    QStringList List(bool input);
    void BeginList(bool input, std::function<void(QStringList)> done);
    template <class TPort>
    void BeginOpen(bool input, int port, TMidiInputCallback callback, TMidiOpenDone<TPort> done);
    template <class TPort>
    TMidiOpened<TPort> OpenOn(bool input, const QString& peer, const QString& name,
                              TMidiInputCallback callback);
};
