#include "JackClient.h"

#include <jack/midiport.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr auto StopBound = 2s;
// How long closing an output port waits for what was sent to leave, and for a server that runs
// no cycles meanwhile.
constexpr auto DrainBound = 2s;
constexpr auto StalledBound = 200ms;

constexpr uint32_t DropMarker = 0xFFFFFFFF; // in an input ring: input was lost here

// When a client of this process last ran a cycle (nanoseconds of the steady clock; 0: never).
// libjack serves one server per process, so any client's cycle shows that the server runs.
std::atomic<int64_t> LastCycle{0};

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now().time_since_epoch())
        .count();
}

void Silent(const char*) {}
void ToStderr(const char* text) {
    std::fprintf(stderr, "%s\n", text);
}

// Writes a header and a body into the ring as one step, so that the reader never sees one
// without the other. The caller has made sure that there is room.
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

// Marks in the input ring where input was lost, once until something is taken again. There is
// always room for the mark: every entry leaves it.
void MarkLoss(TJackClient::TSlot& slot) {
    if (slot.Dropping)
        return;
    jack_ringbuffer_write(slot.Ring, reinterpret_cast<const char*>(&DropMarker), sizeof DropMarker);
    slot.Dropping = true;
}

// The real-time thread's share of an input port: every event of the cycle into the ring, or a
// mark where one found no room; the events that libjack itself lost on the way (more sources
// than the port's buffer takes in one cycle) are marked as well. Both are counted.
bool Take(TJackClient::TSlot& slot, void* buffer) {
    const uint32_t count = jack_midi_get_event_count(buffer);
    bool taken = false;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0)
            continue;
        const auto size = static_cast<uint32_t>(event.size);
        if (jack_ringbuffer_write_space(slot.Ring) >= 2 * sizeof size + size) {
            WriteWhole(slot.Ring, &size, sizeof size, event.buffer, size);
            slot.Dropping = false;
        } else {
            slot.Lost.fetch_add(1, std::memory_order_relaxed);
            MarkLoss(slot);
        }
        taken = true;
    }
    if (const uint32_t lost = jack_midi_get_lost_event_count(buffer); lost > 0) {
        slot.Lost.fetch_add(lost, std::memory_order_relaxed);
        MarkLoss(slot);
        taken = true;
    }
    return taken;
}

// The real-time thread's share of an output port: as much of the ring as the port's buffer
// takes this cycle, each event at most one piece.
void Give(TJackClient::TSlot& slot, void* buffer) {
    jack_midi_clear_buffer(buffer);
    for (;;) {
        if (slot.Remaining == 0) {
            uint32_t size = 0;
            if (jack_ringbuffer_read_space(slot.Ring) < sizeof size)
                return;
            jack_ringbuffer_read(slot.Ring, reinterpret_cast<char*>(&size), sizeof size);
            slot.Remaining = size;
            continue;
        }
        // Never more than fits: a refused reservation would count as lost at the reader.
        const size_t piece =
            std::min({slot.Remaining, TJackClient::PieceSize, jack_midi_max_event_size(buffer)});
        if (piece == 0)
            return;
        jack_midi_data_t* out = jack_midi_event_reserve(buffer, 0, piece);
        if (!out)
            return; // the buffer is full: the rest goes next cycle
        jack_ringbuffer_read(slot.Ring, reinterpret_cast<char*>(out), piece);
        slot.Remaining -= piece;
    }
}

// libjack serves one server per process: once one of its clients has heard that the server shut
// down, the next jack_client_open closes and frees every client still open. So every call into
// libjack runs under one lock, and an open first gives up every client of ours whose server has
// shut down, so that none of them touches its freed client afterwards.
std::mutex JackCalls;
std::atomic<bool> ServerShutDown{false}; // a client heard of it that was not yet given up

// The clients open in this process, under JackCalls. Never destroyed: a control thread may
// still end after main has returned.
std::vector<TJackClient*>& OpenClients() {
    static auto* clients = new std::vector<TJackClient*>;
    return *clients;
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

void TJackClient::Run(std::shared_ptr<TJackClient> self) {
    std::vector<uint8_t> buffer;
    for (;;) {
        while (sem_wait(&self->FWake) != 0 && errno == EINTR) {
        }
        ++self->FWakes;
        for (;;) {
            TTask task;
            {
                std::lock_guard lock(self->FLock);
                if (self->FTasks.empty())
                    break;
                task = std::move(self->FTasks.front());
                self->FTasks.pop_front();
            }
            std::lock_guard calls(JackCalls);
            task(self->FDead ? nullptr : self->FClient);
        }
        if (self->FGraphChanged.exchange(false)) {
            std::lock_guard calls(JackCalls);
            if (self->FClient && !self->FDead)
                self->Reconnect();
        }
        for (TSlot& slot : self->FSlots)
            if (slot.Active && slot.Input)
                self->Dispatch(slot, buffer);
        std::lock_guard lock(self->FLock);
        if (self->FStopping && self->FTasks.empty())
            break;
    }
    // A client whose server has shut down is left alone: closing it reads what the server took
    // away with it (libjack crashes there). Its threads may still call the callbacks, and so may
    // those of a client whose closing failed (the server went meanwhile), which must then find
    // this object: it is kept for the rest of the run, a few kilobytes.
    bool closed = false;
    {
        std::lock_guard calls(JackCalls);
        std::erase(OpenClients(), self.get());
        if (self->FClient && !self->FDead) {
            jack_deactivate(self->FClient);
            closed = jack_client_close(self->FClient) == 0; // its ports go with it
        }
    }
    if (self->FClient && !closed) {
        static std::mutex keptLock;
        static auto* kept = new std::vector<std::shared_ptr<TJackClient>>;
        std::lock_guard lock(keptLock);
        kept->push_back(self);
    }
    self->FClient = nullptr;
    {
        std::lock_guard lock(self->FLock);
        self->FThreadEnded = true;
    }
    self->FStopped.notify_all();
}

void TJackClient::Dispatch(TSlot& slot, std::vector<uint8_t>& buffer) {
    std::lock_guard lock(slot.Dispatch);
    if (!slot.Active || !slot.Callback || !slot.Ring)
        return;
    auto tellLost = [&] {
        if (const uint32_t lost = slot.Lost.exchange(0); lost > 0)
            slot.Callback(TMidiInputKind::Lost, nullptr, static_cast<int>(lost));
    };
    for (;;) {
        uint32_t size = 0;
        const size_t available = jack_ringbuffer_read_space(slot.Ring);
        if (available < sizeof size)
            break;
        jack_ringbuffer_peek(slot.Ring, reinterpret_cast<char*>(&size), sizeof size);
        if (size == DropMarker) {
            jack_ringbuffer_read_advance(slot.Ring, sizeof size);
            slot.Splitter->Abandon();
            tellLost();
            continue;
        }
        if (available < sizeof size + size)
            break;
        jack_ringbuffer_read_advance(slot.Ring, sizeof size);
        buffer.resize(size);
        jack_ringbuffer_read(slot.Ring, reinterpret_cast<char*>(buffer.data()), size);
        slot.Splitter->Feed(buffer.data(), static_cast<int>(size));
    }
    tellLost();
}

// A port whose peer has gone is connected again as soon as a port of that name is back.
void TJackClient::Reconnect() {
    for (TSlot& slot : FSlots) {
        jack_port_t* port = nullptr;
        QByteArray peer;
        bool input = false;
        {
            std::lock_guard lock(slot.Dispatch);
            if (!slot.Active || slot.Peer.isEmpty())
                continue;
            port = slot.Port;
            peer = slot.Peer.toUtf8();
            input = slot.Input;
        }
        bool connected = jack_port_connected_to(port, peer.constData());
        if (!connected && jack_port_by_name(FClient, peer.constData())) {
            const char* own = jack_port_name(port);
            const int error = input ? jack_connect(FClient, peer.constData(), own)
                                    : jack_connect(FClient, own, peer.constData());
            connected = error == 0 || error == EEXIST;
        }
        std::lock_guard lock(slot.Dispatch);
        if (slot.Active && slot.Port == port)
            slot.Connected = connected;
    }
}

int TJackClient::Process(jack_nframes_t frames, void* arg) {
    auto* self = static_cast<TJackClient*>(arg);
    self->FInCycle = true;
    bool arrived = false;
    for (TSlot& slot : self->FSlots) {
        jack_port_t* port = slot.Port.load(std::memory_order_acquire);
        if (!port)
            continue;
        if (slot.Active) {
            void* buffer = jack_port_get_buffer(port, frames);
            if (slot.Input)
                arrived = Take(slot, buffer) || arrived;
            else
                Give(slot, buffer);
        } else if (!slot.Input) {
            // A closed output keeps its buffer empty: it would repeat its last events otherwise.
            jack_midi_clear_buffer(jack_port_get_buffer(port, frames));
        }
    }
    ++self->FCycles;
    LastCycle.store(Now(), std::memory_order_relaxed);
    self->FInCycle = false;
    if (arrived)
        self->Wake();
    return 0;
}

// No lock here: libjack may be closing this client meanwhile, waiting for this thread.
void TJackClient::ShutDown(jack_status_t, const char*, void* arg) {
    auto* self = static_cast<TJackClient*>(arg);
    if (!self->FDead.exchange(true))
        ServerShutDown = true;
    self->Wake();
}

void TJackClient::PortRegistered(jack_port_id_t, int, void* arg) {
    auto* self = static_cast<TJackClient*>(arg);
    self->FGraphChanged = true;
    self->Wake();
}

void TJackClient::PortConnected(jack_port_id_t, jack_port_id_t, int, void* arg) {
    auto* self = static_cast<TJackClient*>(arg);
    self->FGraphChanged = true;
    self->Wake();
}
