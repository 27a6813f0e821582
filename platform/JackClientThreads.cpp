// TJackClient, the threads' half: its control thread, and the callbacks that libjack runs on its
// real-time thread (Process) and its notification thread. The requests are in JackClient.cpp.

#include "JackClient.h"
#include "JackClientShared.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

using namespace JackClientShared;

namespace {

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

} // namespace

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
