#include "JackClient.h"
#include "JackClientShared.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace JackClientShared {

std::mutex JackCalls;
std::atomic<bool> ServerShutDown{false};

// Never destroyed: a control thread may still end after main has returned.
std::vector<TJackClient*>& OpenClients() {
    static auto* clients = new std::vector<TJackClient*>;
    return *clients;
}

std::atomic<int64_t> LastCycle{0};

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WriteWhole(jack_ringbuffer_t* ring, const void* head, size_t headSize, const void* body,
                size_t bodySize) {
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_write_vector(ring, parts);
    size_t part = 0;
    size_t at = 0;
    auto put = [&](const void* from, size_t size) {
        const auto* bytes = static_cast<const char*>(from);
        while (size > 0) {
            if (at == parts[part].len) {
                ++part;
                at = 0;
            }
            const size_t n = std::min(size, parts[part].len - at);
            std::memcpy(parts[part].buf + at, bytes, n);
            at += n;
            bytes += n;
            size -= n;
        }
    };
    put(head, headSize);
    put(body, bodySize);
    jack_ringbuffer_write_advance(ring, headSize + bodySize);
}

} // namespace JackClientShared

using namespace JackClientShared;

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr auto StopBound = 2s;
// How long closing an output port waits for what was sent to leave, and for a server that runs
// no cycles meanwhile.
constexpr auto DrainBound = 2s;
constexpr auto StalledBound = 200ms;

void Silent(const char*) {}
void ToStderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
}

QString Gone(bool input, const QString& name) {
    return QStringLiteral("The MIDI %1 port \"%2\" is no longer present.")
        .arg(input ? "input" : "output", name);
}

const QString NoAnswer = QStringLiteral("The JACK server does not answer.");
const QString Stopped = QStringLiteral("The JACK server has stopped.");

} // namespace

TJackClient::TJackClient(const TJackBounds& bounds) : FBounds(bounds) {
    sem_init(&FWake, 0, 0);
}

void TJackClient::GiveUpClientsOfAServerThatShutDown() {
    if (ServerShutDown.exchange(false))
        for (TJackClient* client : OpenClients())
            client->FDead = true;
}

TJackClient::~TJackClient() {
    for (TSlot& slot : FSlots)
        if (slot.Ring)
            jack_ringbuffer_free(slot.Ring);
    sem_destroy(&FWake);
}

std::shared_ptr<TJackClient> TJackClient::BeginOpen(const QString& name,
                                                    const TJackBounds& bounds) {
    std::shared_ptr<TJackClient> client(new TJackClient(bounds));
    std::thread(&TJackClient::Run, client).detach();
    client->Post([self = client.get(), utf8 = name.toUtf8()](jack_client_t*) {
        self->OpenOnControlThread(utf8);
    });
    return client;
}

std::shared_ptr<TJackClient> TJackClient::Open(const QString& name, const TJackBounds& bounds,
                                               QString& failure) {
    auto client = BeginOpen(name, bounds);
    if (client->AwaitOpening())
        return client;
    failure = client->DeathText();
    client->Stop();
    return nullptr;
}

bool TJackClient::AwaitOpening() {
    // A request behind the opening is done when the opening is.
    return Call([](jack_client_t*) {}, Opening() ? FBounds.Open : FBounds.Request) && FOpened;
}

void TJackClient::OpenOnControlThread(const QByteArray& name) {
    // JACK says on standard error what a probe for a server finds; the caller says it.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    GiveUpClientsOfAServerThatShutDown();
    jack_client_t* c = jack_client_open(name.constData(), JackNoStartServer, &status);
    GiveUpClientsOfAServerThatShutDown(); // a notice that came meanwhile
    jack_set_error_function(ToStderr);
    jack_set_info_function(ToStderr);
    auto fail = [this](const QString& why) {
        FOpenFailure = why;
        FOpenFailed = true;
    };
    if (!c)
        return fail(QStringLiteral("No JACK server is running."));
    jack_set_process_callback(c, &TJackClient::Process, this);
    jack_on_info_shutdown(c, &TJackClient::ShutDown, this);
    jack_set_port_registration_callback(c, &TJackClient::PortRegistered, this);
    jack_set_port_connect_callback(c, &TJackClient::PortConnected, this);
    if (jack_activate(c) != 0) {
        jack_client_close(c);
        return fail(QStringLiteral("The JACK server did not take this program as a client."));
    }
    {
        std::lock_guard lock(FLock);
        FName = QString::fromUtf8(jack_get_client_name(c));
    }
    FClient = c;
    OpenClients().push_back(this);
    FOpened = true;
}

QString TJackClient::DeathText() const {
    if (FDead)
        return Stopped;
    if (FUnresponsive)
        return NoAnswer;
    if (FOpenFailed)
        return FOpenFailure;
    return {};
}

TJackClient::TCounts TJackClient::Counts() const {
    return {FRegistered, FWakes};
}

QString TJackClient::Name() const {
    std::lock_guard lock(FLock);
    return FName;
}

std::chrono::milliseconds TJackClient::RequestBound() const {
    return Opening() ? FBounds.Open + FBounds.Request : FBounds.Request;
}

void TJackClient::Post(TTask task) {
    {
        std::lock_guard lock(FLock);
        if (FStopping)
            return;
        FTasks.push_back(std::move(task));
    }
    Wake();
}

// A server that runs its cycles is busy, not gone: it is waited for up to the longer bound.
bool TJackClient::WorthWaiting(TClock::time_point since) const {
    const int64_t last = LastCycle;
    const bool cycling =
        last != 0 && Now() - last < std::chrono::nanoseconds(FBounds.Silence).count();
    return cycling && !FDead && TClock::now() - since < FBounds.Slow;
}

bool TJackClient::Call(TTask task, std::chrono::milliseconds bound) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    {
        std::lock_guard lock(FLock);
        if (FStopping)
            return false;
        FTasks.push_back([task = std::move(task), done](jack_client_t* client) {
            task(client);
            done->set_value();
        });
    }
    Wake();
    const auto since = TClock::now();
    while (finished.wait_for(bound) != std::future_status::ready)
        if (!WorthWaiting(since)) {
            FUnresponsive = true;
            return false;
        }
    return true;
}

// What a submitted request shares between the control thread's task, the user-interface
// thread's look at its bound, and its caller.
struct TJackClient::TSubmitted : std::enable_shared_from_this<TSubmitted> {
    std::weak_ptr<TJackClient> Client;
    std::chrono::milliseconds Bound{};
    TClock::time_point Since;
    bool Reported = false;
    std::function<void(bool)> Finished;

    // Once; what the caller's function holds goes with it, not with the timer that may still run.
    void Report(bool answered) {
        if (std::exchange(Reported, true))
            return;
        const auto finished = std::move(Finished);
        Finished = nullptr;
        finished(answered);
    }
    void Arm() {
        QTimer::singleShot(Bound, QCoreApplication::instance(),
                           [self = shared_from_this()] { self->Look(); });
    }
    // The bound has passed: looked at again while the server runs its cycles.
    void Look() {
        if (Reported)
            return;
        const auto client = Client.lock();
        if (client && client->WorthWaiting(Since))
            return Arm();
        if (client)
            client->FUnresponsive = true;
        Report(false);
    }
};

void TJackClient::Submit(TTask task, std::chrono::milliseconds bound,
                         std::function<void(bool answered)> finished) {
    auto submitted = std::make_shared<TSubmitted>();
    submitted->Client = weak_from_this();
    submitted->Bound = bound;
    submitted->Since = TClock::now();
    submitted->Finished = std::move(finished);
    QObject* ui = QCoreApplication::instance();
    {
        std::lock_guard lock(FLock);
        if (FStopping) {
            QMetaObject::invokeMethod(
                ui, [submitted] { submitted->Report(false); }, Qt::QueuedConnection);
            return;
        }
        FTasks.push_back([task = std::move(task), submitted, ui](jack_client_t* client) {
            task(client);
            QMetaObject::invokeMethod(
                ui, [submitted] { submitted->Report(true); }, Qt::QueuedConnection);
        });
    }
    Wake();
    submitted->Arm();
}

void TJackClient::BeginStop() {
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    Wake();
}

void TJackClient::WaitStopped() {
    if (FUnresponsive)
        return; // its thread may be held in a request for as long as the server does not answer
    std::unique_lock lock(FLock);
    FStopped.wait_for(lock, StopBound, [this] { return FThreadEnded; });
}

TJackClient::TTask TJackClient::ListTask(bool input, const QStringList& ownClients,
                                         std::shared_ptr<std::optional<QStringList>> names) {
    return [this, names, input, ownClients](jack_client_t* c) {
        if (!c)
            return;
        // What the list shows, the ports' connections show as well: a peer that has left
        // the list fails the next send, even before the server's notice of it comes.
        Reconnect();
        QStringList found;
        const char** ports = jack_get_ports(c, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                            input ? JackPortIsOutput : JackPortIsInput);
        for (const char** at = ports; at && *at; ++at) {
            const QString port = QString::fromUtf8(*at);
            if (!ownClients.contains(port.section(':', 0, 0)))
                found << port;
        }
        jack_free(ports);
        *names = found;
    };
}

std::optional<QStringList> TJackClient::Ports(bool input, const QStringList& ownClients) {
    auto names = std::make_shared<std::optional<QStringList>>();
    if (!Call(ListTask(input, ownClients, names), RequestBound()) || !Alive())
        return std::nullopt;
    return *names;
}

void TJackClient::BeginPorts(bool input, const QStringList& ownClients,
                             std::function<void(std::optional<QStringList>)> done) {
    auto names = std::make_shared<std::optional<QStringList>>();
    Submit(
        ListTask(input, ownClients, names), RequestBound(),
        [names, done = std::move(done)](bool answered) { done(answered ? *names : std::nullopt); });
}

std::shared_ptr<TJackClient::TPortOpening>
TJackClient::ReservePort(bool input, const QString& peer, const QString& name, QString& failure) {
    if (!Alive()) {
        failure = DeathText();
        return nullptr;
    }
    // A port of the same direction that was closed is taken again before a new one is made.
    const bool named = !name.isEmpty();
    auto slot = std::find_if(FSlots.begin(), FSlots.end(), [&](const TSlot& s) {
        return !named && s.Use == TSlot::Parked && s.Input == input;
    });
    if (slot == FSlots.end())
        slot = std::find_if(FSlots.begin(), FSlots.end(),
                            [](const TSlot& s) { return s.Use == TSlot::Free; });
    if (slot == FSlots.end()) {
        failure = QStringLiteral("Too many MIDI ports are open.");
        return nullptr;
    }
    if (slot->Use == TSlot::Free) {
        slot->Named = named;
        slot->Name =
            named ? name : QStringLiteral("%1-%2").arg(input ? "in" : "out").arg(++FPortNumber);
    }
    slot->Use = TSlot::Opening;
    slot->Input = input;
    auto opening = std::make_shared<TPortOpening>();
    opening->Slot = &*slot;
    opening->Input = input;
    opening->Peer = peer;
    opening->Name = slot->Name;
    return opening;
}

TJackClient::TTask TJackClient::PortTask(std::shared_ptr<TPortOpening> opening) {
    return [this, opening](jack_client_t* c) {
        TPortOpening& o = *opening;
        if (!c) {
            o.Failure = FOpenFailed ? FOpenFailure : Stopped;
            return;
        }
        const QByteArray peer = o.Peer.toUtf8();
        if (!peer.isEmpty() && !jack_port_by_name(c, peer.constData())) {
            o.Failure = Gone(o.Input, o.Peer);
            return;
        }
        jack_port_t* port = o.Slot->Port;
        if (!port) {
            port = jack_port_register(c, o.Name.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE,
                                      o.Input ? JackPortIsInput : JackPortIsOutput, 0);
            if (!port) {
                o.Failure = QStringLiteral("JACK could not make the MIDI port \"%1\".").arg(o.Name);
                return;
            }
            ++FRegistered;
            o.Slot->Port = port;
        }
        if (!peer.isEmpty()) {
            const int error = o.Input ? jack_connect(c, peer.constData(), jack_port_name(port))
                                      : jack_connect(c, jack_port_name(port), peer.constData());
            if (error != 0 && error != EEXIST) {
                // It stays, unconnected, for the next opening.
                o.Failure =
                    QStringLiteral("JACK could not connect to the MIDI port \"%1\".").arg(o.Peer);
                return;
            }
        }
        o.Port = port;
    };
}

TJackClient::TSlot* TJackClient::FinishPort(const TPortOpening& opening,
                                            TMidiInputCallback callback, QString& failure) {
    TSlot& slot = *opening.Slot;
    if (!opening.Port) {
        failure = opening.Failure;
        slot.Use = slot.Port ? TSlot::Parked : TSlot::Free;
        return nullptr;
    }
    {
        std::lock_guard lock(slot.Dispatch);
        if (!slot.Ring) {
            slot.Ring = jack_ringbuffer_create(slot.Input ? InputRingSize : OutputRingSize);
            jack_ringbuffer_mlock(
                slot.Ring); // no page fault in the real-time thread, where allowed
        }
        jack_ringbuffer_reset(slot.Ring);
        slot.Peer = opening.Peer;
        slot.Connected = !opening.Peer.isEmpty();
        slot.Remaining = 0;
        slot.Dropping = false;
        slot.Lost = 0;
        slot.Callback = std::move(callback);
        if (slot.Input)
            slot.Splitter = std::make_unique<TMidiSplitter>(
                [&slot](TMidiInputKind kind, const uint8_t* data, int length) {
                    slot.Callback(kind, data, length);
                });
    }
    slot.Use = TSlot::Open;
    slot.Active = true;
    return &slot;
}

TJackClient::TSlot* TJackClient::OpenPort(bool input, const QString& peer, const QString& name,
                                          TMidiInputCallback callback, QString& failure) {
    const auto opening = ReservePort(input, peer, name, failure);
    if (!opening)
        return nullptr;
    if (!Call(PortTask(opening), RequestBound())) {
        failure = DeathText();
        return nullptr; // the slot stays with a client that is given up
    }
    return FinishPort(*opening, std::move(callback), failure);
}

void TJackClient::ClosePort(TSlot* slot) {
    slot->Active = false;
    // The process callback never waits, so a cycle that may still see the slot ends soon.
    while (FInCycle)
        std::this_thread::yield();
    std::lock_guard lock(slot->Dispatch);
    slot->Callback = nullptr;
    slot->Splitter.reset();
    slot->Peer.clear();
    slot->Connected = false;
    if (!Alive())
        return;
    if (slot->Named) { // it must vanish for the programs connected to it
        slot->Use = TSlot::Free;
        Post([port = slot->Port.exchange(nullptr)](jack_client_t* c) {
            if (c)
                jack_port_unregister(c, port);
        });
        return;
    }
    slot->Use = TSlot::Parked;
    Post([port = slot->Port.load()](jack_client_t* c) {
        if (c)
            jack_port_disconnect(c, port);
    });
}

bool TJackClient::Write(TSlot* slot, const uint8_t* data, uint32_t size) {
    if (jack_ringbuffer_write_space(slot->Ring) < sizeof size + size)
        return false;
    WriteWhole(slot->Ring, &size, sizeof size, data, size);
    return true;
}

void TJackClient::Drain(TSlot* slot) {
    const auto start = TClock::now();
    auto lastCycle = start;
    unsigned cycles = FCycles;
    unsigned emptySince = 0;
    bool empty = false;
    while (Alive() && TClock::now() - start < DrainBound) {
        const auto now = TClock::now();
        if (FCycles != cycles) {
            cycles = FCycles;
            lastCycle = now;
        } else if (now - lastCycle > StalledBound) {
            return; // the server runs no cycles: nothing more will leave
        }
        if (!empty && jack_ringbuffer_read_space(slot->Ring) == 0) {
            empty = true;
            emptySince = cycles;
        }
        // Two cycles after the ring emptied, its last piece has left.
        if (empty && cycles - emptySince >= 2)
            return;
        std::this_thread::sleep_for(1ms);
    }
}
