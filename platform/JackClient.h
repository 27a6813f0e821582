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
//   input over to the ports' callbacks, and connects a port again when its peer comes back.
//   Requests wait for it only so long: a server that does not answer in time (stopped, hung) is
//   given up, and so is one that has shut down (the shutdown callback marks it); from then on
//   nothing touches that client again (a client of a server that shut down is not even closed).
//   The control threads of all clients call into libjack one at a time: when one of them opens
//   a client after the server has shut down, libjack frees every other client of the process,
//   so they are all given up first.
// - Everything else runs on the user-interface thread. Sends write into a ring and never wait.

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

class TJackClient {
public:
    static constexpr int SlotCount = 32;
    static constexpr size_t OutputRingSize = 1 << 16; // a bank dump and then some
    static constexpr size_t InputRingSize = 1 << 18;  // many cycles of a full port buffer
    static constexpr size_t PieceSize = 1024;         // the largest event sent

    // One registered port. Written by the user-interface thread while Active is false; the
    // process callback reads it while Active is true.
    struct TSlot {
        std::atomic<bool> Active{false};
        bool Input = false;
        jack_port_t* Port = nullptr;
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

    // Opens a client of the server that JACK_DEFAULT_SERVER names; null, with the reason, when
    // there is none or it does not answer.
    static std::shared_ptr<TJackClient> Open(const QString& name, QString& failure);
    ~TJackClient();
    TJackClient(const TJackClient&) = delete;
    TJackClient& operator=(const TJackClient&) = delete;

    // False once the server has shut down, or did not answer a request in time.
    bool Alive() const { return !FDead && !FUnresponsive; }
    // Why it is not alive, for the user.
    QString DeathText() const;

    // The name the server gave it (the name asked for, or that with a number when it was taken).
    QString Name() const { return FName; }
    // The MIDI ports of other clients that a client can read from (input) or write to, leaving
    // out those of the clients named.
    std::optional<QStringList> Ports(bool input, const QStringList& ownClients);
    // Registers a port and connects it to the peer (none: a port of this program's own, under
    // the name). Returns the slot, or null with the reason.
    TSlot* OpenPort(bool input, const QString& peer, const QString& name,
                    TMidiInputCallback callback, QString& failure);
    // Stops the slot's traffic at once; the port itself goes on the control thread.
    void ClosePort(TSlot* slot);
    // The message into the output slot's ring as one entry; false when there is no room.
    bool Write(TSlot* slot, const uint8_t* data, uint32_t size);
    // Waits until the output slot's ring has gone out, within a bound.
    void Drain(TSlot* slot);
    // Ends the control thread after the requests before it, closing the client (BeginStop), and
    // waits a little for it to finish (WaitStopped); Stop does both.
    void BeginStop();
    void WaitStopped();
    void Stop() {
        BeginStop();
        WaitStopped();
    }

private:
    using TTask = std::function<void(jack_client_t*)>;

    jack_client_t* FClient = nullptr;
    QString FName;
    std::array<TSlot, SlotCount> FSlots;
    int FPortNumber = 0;

    std::atomic<bool> FDead{false};         // the server shut down
    std::atomic<bool> FUnresponsive{false}; // a request was not answered in time
    std::atomic<bool> FInCycle{false};      // the process callback is running
    std::atomic<unsigned> FCycles{0};
    std::atomic<bool> FGraphChanged{false}; // ports registered or connections changed
    sem_t FWake;                            // posted from any thread, the real-time one included

    std::mutex FLock; // the tasks and the stop flag
    std::condition_variable FStopped;
    std::deque<TTask> FTasks;
    bool FStopping = false;
    bool FThreadEnded = false;

    TJackClient();
    static void GiveUpClientsOfAServerThatShutDown();
    void Wake() { sem_post(&FWake); }
    // Runs the task on the control thread and waits for it at most the bound; false when it did
    // not finish in time (the client is then given up).
    bool Call(TTask task, std::chrono::milliseconds bound);
    void Post(TTask task);

    static void Run(std::shared_ptr<TJackClient> self);
    void Dispatch(TSlot& slot, std::vector<uint8_t>& buffer);
    void Reconnect();
    static int Process(jack_nframes_t frames, void* self);
    static void ShutDown(jack_status_t, const char*, void* self);
    static void PortRegistered(jack_port_id_t, int, void* self);
    static void PortConnected(jack_port_id_t, jack_port_id_t, int, void* self);
};
