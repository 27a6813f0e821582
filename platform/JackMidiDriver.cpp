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

// What both kinds of open port hold. Closing stops the port's traffic and disconnects it; the
// port itself stays with its client for the next opening.
class TJackPortHold {
public:
    TJackPortHold(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot)
        : Client(std::move(client)), Slot(slot) {}
    TJackPortHold(const TJackPortHold&) = delete;
    TJackPortHold& operator=(const TJackPortHold&) = delete;
    ~TJackPortHold() { Client->ClosePort(Slot); }

    const std::shared_ptr<TJackClient> Client;
    TJackClient::TSlot* const Slot;
};

class TJackInputPort : public TMidiInputPort {
public:
    TJackInputPort(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot)
        : FHold(std::move(client), slot) {}

private:
    TJackPortHold FHold;
};

class TJackOutputPort : public TMidiOutputPort {
public:
    TJackOutputPort(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot)
        : FHold(std::move(client), slot) {}
    ~TJackOutputPort() override { FHold.Client->Drain(FHold.Slot); }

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
    TJackPortHold FHold;

    // Into the ring at once, or not at all.
    TMidiStatus Send(const uint8_t* data, int length) {
        TJackClient& client = *FHold.Client;
        const TJackClient::TSlot& slot = *FHold.Slot;
        if (!client.Alive())
            return TMidiStatus::Failure(TMidiStatus::Lost, client.DeathText());
        if (!slot.Peer.isEmpty() && !slot.Connected)
            return TMidiStatus::Failure(
                TMidiStatus::Lost,
                QStringLiteral("The MIDI output port \"%1\" is no longer present.").arg(slot.Peer));
        const auto size = static_cast<uint32_t>(length);
        if (!client.Write(FHold.Slot, data, size))
            return TMidiStatus::Failure(
                TMidiStatus::Busy,
                QStringLiteral("The MIDI output is full: the JACK server is not taking data."));
        return {};
    }
};

template <class TPort>
TMidiOpened<TPort> Opened(std::shared_ptr<TJackClient> client, TJackClient::TSlot* slot) {
    if constexpr (std::is_same_v<TPort, TMidiInputPort>)
        return {std::make_unique<TJackInputPort>(std::move(client), slot), {}};
    else
        return {std::make_unique<TJackOutputPort>(std::move(client), slot), {}};
}

} // namespace

// The ports listed last, by side (index: input), shared with the answers still on their way: an
// answer that comes after the driver has gone finds none.
struct TJackMidiDriver::TSide {
    QStringList Listed[2];
    bool WasListed[2] = {false, false};
};

TJackMidiDriver::TJackMidiDriver(const QString& clientName)
    : TJackMidiDriver(clientName, TJackBounds{}) {}

TJackMidiDriver::TJackMidiDriver(const QString& clientName, const TJackBounds& bounds)
    : FClientName(clientName), FBounds(std::make_unique<TJackBounds>(bounds)),
      FSide(std::make_shared<TSide>()) {
    // libjack writes to the server's socket where a server that has just died makes that write
    // raise SIGPIPE, which would end the program (seen under scripts/jack-stress); ignored, the
    // write fails and the request with it.
    std::signal(SIGPIPE, SIG_IGN);
    Running();
}

// Both clients go at once, so that a server that does not answer holds the end only once.
TJackMidiDriver::~TJackMidiDriver() {
    FSide.reset();
    for (const auto& client : FClients)
        if (client)
            client->BeginStop();
    for (const auto& client : FClients)
        if (client)
            client->WaitStopped();
}

QString TJackMidiDriver::SideName(bool input) const {
    return input ? FClientName + " in" : FClientName;
}

std::shared_ptr<TJackClient> TJackMidiDriver::Client(bool input, QString& failure) {
    std::shared_ptr<TJackClient>& client = FClients[input];
    if (client && client->Opening()) {
        if (client->AwaitOpening())
            return client;
        // Not opened again at once: that would wait once more for a server that did not answer.
        failure = client->DeathText();
        client->Stop();
        client = nullptr;
        return nullptr;
    }
    if (client && client->Alive())
        return client;
    if (client)
        client->Stop();
    client = TJackClient::Open(SideName(input), *FBounds, failure);
    return client;
}

std::shared_ptr<TJackClient> TJackMidiDriver::ClientNow(bool input) {
    std::shared_ptr<TJackClient>& client = FClients[input];
    if (client && client->Alive())
        return client;
    if (client)
        client->BeginStop(); // its thread ends by itself
    client = TJackClient::BeginOpen(SideName(input), *FBounds);
    return client;
}

bool TJackMidiDriver::Running() {
    // Both clients open at once: the second does not wait for the first.
    ClientNow(false);
    ClientNow(true);
    QString failure;
    return Client(false, failure) && Client(true, failure);
}

TJackMidiDriver::TCounts TJackMidiDriver::Counts() const {
    TCounts counts;
    auto add = [&](const std::shared_ptr<TJackClient>& client) {
        if (!client)
            return;
        const TJackClient::TCounts c = client->Counts();
        counts.PortsRegistered += c.Registered;
        counts.ControlWakes += c.Wakes;
    };
    for (const auto& client : FClients)
        add(client);
    return counts;
}

QString TJackMidiDriver::BackEnd() const {
    return QStringLiteral("JACK");
}

// The clients of this program: their ports are in no list. The names asked for stand in for
// those of clients still opening.
QStringList TJackMidiDriver::OwnClients() const {
    QStringList own{SideName(false), SideName(true)};
    for (const auto& client : FClients)
        if (client)
            own << client->Name();
    return own;
}

QStringList TJackMidiDriver::List(bool input) {
    QString failure;
    const auto client = Client(input, failure);
    FSide->Listed[input] =
        client ? client->Ports(input, OwnClients()).value_or(QStringList()) : QStringList();
    FSide->WasListed[input] = true;
    return FSide->Listed[input];
}

void TJackMidiDriver::BeginList(bool input, std::function<void(QStringList)> done) {
    ClientNow(input)->BeginPorts(input, OwnClients(),
                                 [side = std::weak_ptr(FSide), input,
                                  done = std::move(done)](std::optional<QStringList> names) {
                                     const auto listed = side.lock();
                                     if (!listed)
                                         return;
                                     listed->Listed[input] = names.value_or(QStringList());
                                     listed->WasListed[input] = true;
                                     done(listed->Listed[input]);
                                 });
}

QStringList TJackMidiDriver::InputNames() {
    return List(true);
}

QStringList TJackMidiDriver::OutputNames() {
    return List(false);
}

void TJackMidiDriver::BeginOutputNames(std::function<void(QStringList)> done) {
    BeginList(false, std::move(done));
}

bool TJackMidiDriver::HasVirtualPorts() const {
    return true;
}

template <class TPort>
TMidiOpened<TPort> TJackMidiDriver::OpenOn(bool input, const QString& peer, const QString& name,
                                           TMidiInputCallback callback) {
    QString failure;
    const auto client = Client(input, failure);
    if (!client)
        return OpenFailed<TPort>(failure);
    TJackClient::TSlot* slot = client->OpenPort(input, peer, name, std::move(callback), failure);
    if (!slot)
        return OpenFailed<TPort>(failure);
    return Opened<TPort>(client, slot);
}

template <class TPort>
void TJackMidiDriver::BeginOpen(bool input, int port, TMidiInputCallback callback,
                                TMidiOpenDone<TPort> done) {
    auto open = [this, input, port, callback = std::move(callback),
                 done = std::move(done)](const QStringList& listed) mutable {
        if (port < 0 || port >= listed.size())
            return done(OpenFailed<TPort>(NoSuchPort(input, port)));
        const auto client = ClientNow(input);
        QString failure;
        const auto opening = client->ReservePort(input, listed[port], {}, failure);
        if (!opening)
            return done(OpenFailed<TPort>(failure));
        client->Submit(client->PortTask(opening), client->RequestBound(),
                       [side = std::weak_ptr(FSide), client, opening,
                        callback = std::move(callback), done = std::move(done)](bool answered) {
                           if (side.expired())
                               return;
                           QString failure = client->DeathText();
                           TJackClient::TSlot* slot =
                               answered ? client->FinishPort(*opening, callback, failure) : nullptr;
                           done(slot ? Opened<TPort>(client, slot) : OpenFailed<TPort>(failure));
                       });
    };
    if (FSide->WasListed[input])
        open(FSide->Listed[input]);
    else
        BeginList(input, std::move(open));
}

TMidiOpened<TMidiInputPort> TJackMidiDriver::OpenInput(int port, TMidiInputCallback callback) {
    if (!FSide->WasListed[true])
        InputNames();
    const QStringList& listed = FSide->Listed[true];
    if (port < 0 || port >= listed.size())
        return OpenFailed<TMidiInputPort>(NoSuchPort(true, port));
    return OpenOn<TMidiInputPort>(true, listed[port], {}, std::move(callback));
}

TMidiOpened<TMidiOutputPort> TJackMidiDriver::OpenOutput(int port) {
    if (!FSide->WasListed[false])
        OutputNames();
    const QStringList& listed = FSide->Listed[false];
    if (port < 0 || port >= listed.size())
        return OpenFailed<TMidiOutputPort>(NoSuchPort(false, port));
    return OpenOn<TMidiOutputPort>(false, listed[port], {}, nullptr);
}

void TJackMidiDriver::BeginOpenInput(int port, TMidiInputCallback callback,
                                     TMidiOpenDone<TMidiInputPort> done) {
    BeginOpen<TMidiInputPort>(true, port, std::move(callback), std::move(done));
}

void TJackMidiDriver::BeginOpenOutput(int port, TMidiOpenDone<TMidiOutputPort> done) {
    BeginOpen<TMidiOutputPort>(false, port, nullptr, std::move(done));
}

TMidiOpened<TMidiInputPort> TJackMidiDriver::OpenVirtualInput(const QString& name,
                                                              TMidiInputCallback callback) {
    return OpenOn<TMidiInputPort>(true, {}, name, std::move(callback));
}

TMidiOpened<TMidiOutputPort> TJackMidiDriver::OpenVirtualOutput(const QString& name) {
    return OpenOn<TMidiOutputPort>(false, {}, name, nullptr);
}
