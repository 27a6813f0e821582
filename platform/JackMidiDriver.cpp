/*
 * Links the MIDI driver interface to two JACK clients, opened at construction and replaced when a
 * listing or an opening finds one no longer alive. Each listing and opening gets the client of its
 * direction through Client(), and an opening returns a port object that holds that client and one
 * of its slots. Sends go into the slot's ring, and destroying the port object closes the slot. The
 * port numbers that callers pass are positions in the list last fetched for that direction, which
 * the driver keeps.
 */
#include "JackMidiDriver.h"

#include "JackClient.h"

#include <csignal>

namespace {

QString NoSuchPort(bool input, int port) {
    return QStringLiteral("There is no MIDI %1 port number %2.")
        .arg(input ? "input" : "output")
        .arg(port);
}

template <class TPort>
TMidiOpened<TPort> OpenFailed(const QString& text) {
    return {nullptr, TMidiStatus::Failure(TMidiStatus::OpenFailed, text)};
}

class TJackInputPort : public TMidiInputPort {
public:
    TJackInputPort(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot)
        : FClient(std::move(client)), FSlot(slot) {}
    ~TJackInputPort() override { FClient->ClosePort(FSlot); }

private:
    // Shared, because the slot lies inside the client: the driver may replace its client while
    // this port is open, and the slot must outlive that.
    std::shared_ptr<TJackClient> FClient;
    TJackClient::TSlot* FSlot;
};

class TJackOutputPort : public TMidiOutputPort {
public:
    TJackOutputPort(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot)
        : FClient(std::move(client)), FSlot(slot) {}
    ~TJackOutputPort() override {
        // Drained first, since ClosePort() stops the traffic at once and would cut off messages
        // still in the ring. The wait is bounded, so a stalled server cannot hold the destructor
        // for good.
        FClient->Drain(FSlot);
        FClient->ClosePort(FSlot);
    }

    TMidiStatus SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        // The status alone decides how many bytes go out: C0 gives 2, so data2 is left out, while
        // F0, F7 and anything below 80 give 0 and are refused.
        const int length = MidiShortLength(status);
        if (length == 0)
            return TMidiStatus::Failure(TMidiStatus::SendFailed,
                                        QStringLiteral("%1 does not begin a short MIDI message.")
                                            .arg(int(status), 2, 16, QLatin1Char('0')));
        const uint8_t bytes[3] = {status, data1, data2};
        return Send(bytes, length);
    }

    TMidiStatus SendSysex(const uint8_t* data, int length) override {
        if (length < 1)
            return TMidiStatus::Failure(TMidiStatus::SendFailed,
                                        QStringLiteral("There is nothing to send."));
        return Send(data, length);
    }

private:
    std::shared_ptr<TJackClient> FClient;
    TJackClient::TSlot* FSlot;

    // Into the ring at once, or not at all.
    TMidiStatus Send(const uint8_t* data, int length) {
        // The two checks for a lost connection come before the write, so that a dead server or a
        // vanished peer is reported as Lost and not as Busy, which would invite the caller to try
        // again.
        if (!FClient->Alive())
            return TMidiStatus::Failure(TMidiStatus::Lost, FClient->DeathText());
        // A virtual port has an empty Peer and passes here even when nobody is connected to it.
        if (!FSlot->Peer.isEmpty() && !FSlot->Connected)
            return TMidiStatus::Failure(
                TMidiStatus::Lost,
                QStringLiteral("The MIDI output port \"%1\" is no longer present.")
                    .arg(FSlot->Peer));
        const auto size = static_cast<uint32_t>(length);
        // The ring takes a message whole or not at all, so after Busy the caller can send the same
        // message again without part of it going out twice.
        if (!FClient->Write(FSlot, data, size))
            return TMidiStatus::Failure(
                TMidiStatus::Busy,
                QStringLiteral("The MIDI output is full: the JACK server is not taking data."));
        return {};
    }
};

} // namespace

TJackMidiDriver::TJackMidiDriver(const QString& clientName) : FClientName(clientName) {
    // libjack writes to the server's socket where a server that has just died makes that write
    // raise SIGPIPE, which would end the program (seen under scripts/jack-stress); ignored, the
    // write fails and the request with it.
    std::signal(SIGPIPE, SIG_IGN);
    // The result is not needed: a client that could not be opened is tried again by the next
    // listing or opening.
    Running();
}

// Both clients go at once, so that a server that does not answer holds the end only once.
TJackMidiDriver::~TJackMidiDriver() {
    for (const auto& client : FClients)
        if (client)
            client->BeginStop();
    for (const auto& client : FClients)
        if (client)
            client->WaitStopped();
}

std::shared_ptr<TJackClient> TJackMidiDriver::Client(bool input, QString& failure) {
    // A reference into the array (0 for output, 1 for input), so that the assignment below
    // replaces the stored client. When opening fails it stores null, and the next call tries
    // again.
    std::shared_ptr<TJackClient>& client = FClients[input];
    if (client && client->Alive())
        return client;
    // Ports still open on the old client keep it through their own pointers; they do not move to
    // the new one, and their sends go on failing as Lost.
    if (client)
        client->Stop();
    client = TJackClient::Open(input ? FClientName + " in" : FClientName, failure);
    return client;
}

bool TJackMidiDriver::Running() {
    QString failure;
    // The input client is not tried when the output client fails, so a missing server costs one
    // attempt instead of two.
    return Client(false, failure) && Client(true, failure);
}

QString TJackMidiDriver::BackEnd() const {
    return QStringLiteral("JACK");
}

QStringList TJackMidiDriver::List(bool input) {
    QString failure;
    const auto client = Client(input, failure);
    if (!client)
        return {};
    // Neither client's own ports: the other's are of this program too.
    QStringList own;
    // Names are taken from the clients and not from FClientName, because the server may have added
    // a number. The other direction's client may be null here, as only this one was just opened.
    for (const auto& c : FClients)
        if (c)
            own << c->Name();
    // When Ports() has no value, the caller sees the same empty list as when there are no ports.
    return client->Ports(input, own).value_or(QStringList());
}

QStringList TJackMidiDriver::InputNames() {
    FListedInputs = List(true);
    // Set even when the list came back empty, so OpenInput() will not list again by itself; the
    // caller has to ask for the names again to see new ports.
    FInputsListed = true;
    return FListedInputs;
}

QStringList TJackMidiDriver::OutputNames() {
    FListedOutputs = List(false);
    FOutputsListed = true;
    return FListedOutputs;
}

bool TJackMidiDriver::HasVirtualPorts() const {
    return true;
}

// Serves both kinds of port: OpenInput() passes a peer and no name, OpenVirtualInput() a name and
// no peer.
TMidiOpened<TMidiInputPort> TJackMidiDriver::OpenIn(const QString& peer, const QString& name,
                                                    TMidiInputCallback callback) {
    QString failure;
    const auto client = Client(true, failure);
    if (!client)
        return OpenFailed<TMidiInputPort>(failure);
    TJackClient::TSlot* slot = client->OpenPort(true, peer, name, std::move(callback), failure);
    if (!slot)
        return OpenFailed<TMidiInputPort>(failure);
    return {std::make_unique<TJackInputPort>(client, slot), {}};
}

TMidiOpened<TMidiOutputPort> TJackMidiDriver::OpenOut(const QString& peer, const QString& name) {
    QString failure;
    const auto client = Client(false, failure);
    if (!client)
        return OpenFailed<TMidiOutputPort>(failure);
    TJackClient::TSlot* slot = client->OpenPort(false, peer, name, nullptr, failure);
    if (!slot)
        return OpenFailed<TMidiOutputPort>(failure);
    return {std::make_unique<TJackOutputPort>(client, slot), {}};
}

TMidiOpened<TMidiInputPort> TJackMidiDriver::OpenInput(int port, TMidiInputCallback callback) {
    if (!FInputsListed)
        InputNames();
    // With two names listed, 0 and 1 pass while -1 and 2 are refused.
    if (port < 0 || port >= FListedInputs.size())
        return OpenFailed<TMidiInputPort>(NoSuchPort(true, port));
    // Opened by name, so a change in the server's order since the listing cannot lead to a
    // different port.
    return OpenIn(FListedInputs[port], {}, std::move(callback));
}

TMidiOpened<TMidiOutputPort> TJackMidiDriver::OpenOutput(int port) {
    if (!FOutputsListed)
        OutputNames();
    if (port < 0 || port >= FListedOutputs.size())
        return OpenFailed<TMidiOutputPort>(NoSuchPort(false, port));
    return OpenOut(FListedOutputs[port], {});
}

TMidiOpened<TMidiInputPort> TJackMidiDriver::OpenVirtualInput(const QString& name,
                                                              TMidiInputCallback callback) {
    return OpenIn({}, name, std::move(callback));
}

TMidiOpened<TMidiOutputPort> TJackMidiDriver::OpenVirtualOutput(const QString& name) {
    return OpenOut({}, name);
}
