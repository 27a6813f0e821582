#pragma once

// One client of a JACK server, shared by the JACK MIDI driver and its open ports.
//
// Threads:
// - JACK's real-time thread runs the process callback, which only moves bytes between the ports'
//   buffers and lock-free rings (jack_ringbuffer): no allocation, no lock, no waiting. Output
//   leaves in events of at most one piece each, as many per cycle as the port's buffer takes, so
//   a long message is paced over cycles. Input that finds its ring full is dropped, and so is what
//   libjack lost on the way (two sources merged into one port's buffer); both are counted.
// - The control thread (one per client, ours) makes every request to the server, hands the
//   input over to the ports' callbacks, and connects a port again when its peer comes back. It
//   sleeps until there is work: a request, input, a change of the graph, the end.
//   Requests wait for it only so long (TJackBounds): a server that does not answer in time and
//   has run no cycle for a while (stopped, hung) is given up, while one that answers slowly but
//   still runs its cycles (a loaded machine) is waited for up to a longer bound. One that has
//   shut down is given up as well (the shutdown callback marks it); from then on nothing touches
//   that client again (a client of a server that shut down is not even closed). The control
//   threads of all clients call into libjack one at a time: when one of them opens a client after
//   the server has shut down, libjack frees every other client of the process, so they are all
//   given up first.
// - Everything else runs on the user-interface thread. Sends write into a ring and never wait.
//
// Ports: a port connected to another program's, once registered, stays with its client for the
// client's life. Closing it stops its traffic and disconnects it; the next such port of that
// direction that the client opens takes it again. libjack's notification thread reads a client's
// list of ports without a lock, so a port unregistered while its client is active could be read
// as it goes. Only a port left for others to connect to (a virtual port: the simulator's, the
// tests' peers') is unregistered when it closes, since it must vanish for the programs connected
// to it.

#include "MidiDriver.h"
#include "MidiSplitter.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <semaphore.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// How long requests to the server are waited for.
struct TJackBounds {
    // The opening of a client: a loaded machine can keep a server busy for seconds there.
    std::chrono::milliseconds Open{10000};
    // Any other request, before the server is looked at: one that has run no cycle for Silence
    // has stopped, and the request is given up.
    std::chrono::milliseconds Request{5000};
    std::chrono::milliseconds Silence{2000};
    // A request to a server that still runs its cycles is waited for up to this in all.
    std::chrono::milliseconds Slow{30000};
};

class TJackClient : public std::enable_shared_from_this<TJackClient> {
public:
    static constexpr int SlotCount = 32;
    static constexpr size_t OutputRingSize = 1 << 16; // a bank dump and then some
    static constexpr size_t InputRingSize = 1 << 18;  // many cycles of a full port buffer
    static constexpr size_t PieceSize = 1024;         // the largest event sent

    // A request to the server, run on the control thread with the client (null once the server
    // has shut down or the opening failed).
    using TTask = std::function<void(jack_client_t*)>;

    // One port of the client. Port is set on the control thread when the port is registered (and
    // cleared when a virtual port closes); while Active is false the user-interface thread owns the
    // rest, and the process callback only clears an output's buffer (a port's buffer keeps its last
    // events otherwise).
    struct TSlot {
        enum TUse { Free, Opening, Open, Parked }; // the user-interface thread's bookkeeping
        TUse Use = Free;
        bool Input = false;
        bool Named = false; // a port left for others to connect to, under Name: never parked
        QString Name;
        std::atomic<jack_port_t*> Port{nullptr};
        std::atomic<bool> Active{false};
        jack_ringbuffer_t* Ring = nullptr;
        QString Peer; // the port of another program it is connected to; empty for a port of its own
        std::atomic<bool> Connected{false};
        // The real-time thread's place in the output message it is sending.
        size_t Remaining = 0;
        bool Dropping = false;         // input: a drop has been marked and nothing taken since
        std::atomic<uint32_t> Lost{0}; // input messages lost and not yet told
        // The control thread hands input over under this lock; closing takes it, so that the
        // callback runs no more once the port has closed.
        std::mutex Dispatch;
        TMidiInputCallback Callback;
        std::unique_ptr<TMidiSplitter> Splitter;
    };

    // A port on its way to open: the slot taken for it, and what the control thread made of it.
    struct TPortOpening {
        TSlot* Slot = nullptr;
        bool Input = false;
        QString Peer;
        QString Name;
        jack_port_t* Port = nullptr; // registered (or taken again) and connected
        QString Failure;
    };

    // Counts of this client's own, for tests: ports registered, and how often its control
    // thread woke.
    struct TCounts {
        unsigned Registered = 0;
        unsigned Wakes = 0;
    };

    // A client of the server that JACK_DEFAULT_SERVER names, opening on its control thread:
    // requests made meanwhile wait behind the opening, and fail with its reason when it fails.
    static std::shared_ptr<TJackClient> BeginOpen(const QString& name, const TJackBounds& bounds);
    // The same, waiting for it within the bound; null, with the reason, when there is no server
    // or it does not answer.
    static std::shared_ptr<TJackClient> Open(const QString& name, const TJackBounds& bounds,
                                             QString& failure);
    ~TJackClient();
    TJackClient(const TJackClient&) = delete;
    TJackClient& operator=(const TJackClient&) = delete;

    // False once the server has shut down, did not answer a request in time, or refused the
    // opening. A client still opening is alive.
    bool Alive() const { return !FDead && !FUnresponsive && !FOpenFailed; }
    bool Opening() const { return !FOpened && Alive(); }
    // Waits for the opening within its bound; whether the client is open.
    bool AwaitOpening();
    // Why it is not alive, for the user.
    QString DeathText() const;
    TCounts Counts() const;

    // The name the server gave it (the name asked for, or that with a number when it was taken).
    QString Name() const;
    // The MIDI ports of other clients that a client can read from (input) or write to, leaving
    // out those of the clients named; none when the server does not answer.
    std::optional<QStringList> Ports(bool input, const QStringList& ownClients);
    // The same without waiting (see Submit): `done` gets the list, or none.
    void BeginPorts(bool input, const QStringList& ownClients,
                    std::function<void(std::optional<QStringList>)> done);

    // Opens a port connected to the peer (none: a port of this program's own, under the name):
    // ReservePort takes a slot (null, with the reason, when none is left or the client has
    // died), PortTask makes the port on the control thread, FinishPort starts its traffic
    // (null, with the reason, when the task failed). OpenPort does all three, waiting.
    std::shared_ptr<TPortOpening> ReservePort(bool input, const QString& peer, const QString& name,
                                              QString& failure);
    TTask PortTask(std::shared_ptr<TPortOpening> opening);
    TSlot* FinishPort(const TPortOpening& opening, TMidiInputCallback callback, QString& failure);
    TSlot* OpenPort(bool input, const QString& peer, const QString& name,
                    TMidiInputCallback callback, QString& failure);
    // The bound for a request now: longer while the client is still opening.
    std::chrono::milliseconds RequestBound() const;

    // Stops the slot's traffic at once and disconnects it on the control thread; the port stays
    // for the next opening (a virtual port goes).
    void ClosePort(TSlot* slot);
    // The message into the output slot's ring as one entry; false when there is no room.
    bool Write(TSlot* slot, const uint8_t* data, uint32_t size);
    // Waits until the output slot's ring has gone out, within a bound.
    void Drain(TSlot* slot);

    // Runs the task on the control thread without waiting: `finished` runs later on the
    // user-interface thread, with true once the task has run, or with false once the server has
    // not answered within the bound (then the client is given up). Never inside this call.
    void Submit(TTask task, std::chrono::milliseconds bound,
                std::function<void(bool answered)> finished);

    // Ends the control thread after the requests before it, closing the client (BeginStop), and
    // waits a little for it to finish (WaitStopped); Stop does both.
    void BeginStop();
    void WaitStopped();
    void Stop() {
        BeginStop();
        WaitStopped();
    }

private:
    jack_client_t* FClient = nullptr; // the control thread's
    const TJackBounds FBounds;
    QString FName;
    QString FOpenFailure; // why the opening failed
    std::array<TSlot, SlotCount> FSlots;
    int FPortNumber = 0;

    std::atomic<bool> FOpened{false};       // the opening has succeeded
    std::atomic<bool> FOpenFailed{false};   // ... or failed
    std::atomic<bool> FDead{false};         // the server shut down
    std::atomic<bool> FUnresponsive{false}; // a request was not answered in time
    std::atomic<bool> FInCycle{false};      // the process callback is running
    std::atomic<unsigned> FCycles{0};
    std::atomic<bool> FGraphChanged{false}; // ports registered or connections changed
    std::atomic<unsigned> FRegistered{0};
    std::atomic<unsigned> FWakes{0};
    sem_t FWake; // posted from any thread, the real-time one included

    mutable std::mutex FLock; // the tasks, the stop flag and the name
    std::condition_variable FStopped;
    std::deque<TTask> FTasks;
    bool FStopping = false;
    bool FThreadEnded = false;

    struct TSubmitted;

    explicit TJackClient(const TJackBounds& bounds);
    static void GiveUpClientsOfAServerThatShutDown();
    void Wake() { sem_post(&FWake); }
    // Runs the task on the control thread and waits for it within the bounds; false when it did
    // not finish in time (the client is then given up).
    bool Call(TTask task, std::chrono::milliseconds bound);
    void Post(TTask task);
    // Whether a request not finished by now is still worth waiting for.
    bool WorthWaiting(std::chrono::steady_clock::time_point since) const;

    TTask ListTask(bool input, const QStringList& ownClients,
                   std::shared_ptr<std::optional<QStringList>> names);
    static void Run(std::shared_ptr<TJackClient> self);
    void OpenOnControlThread(const QByteArray& name);
    void Dispatch(TSlot& slot, std::vector<uint8_t>& buffer);
    void Reconnect();
    static int Process(jack_nframes_t frames, void* self);
    static void ShutDown(jack_status_t, const char*, void* self);
    static void PortRegistered(jack_port_id_t, int, void* self);
    static void PortConnected(jack_port_id_t, jack_port_id_t, int, void* self);
};
