#pragma once

// What the two halves of TJackClient share (JackClient.cpp: the requests of the user-interface
// thread; JackClientThreads.cpp: the control thread and libjack's callbacks). Not for other units.

#include "JackClient.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace JackClientShared {

// libjack serves one server per process: once one of its clients has heard that the server shut
// down, the next jack_client_open closes and frees every client still open. So every call into
// libjack runs under one lock, and an open first gives up every client of ours whose server has
// shut down, so that none of them touches its freed client afterwards.
extern std::mutex JackCalls;
extern std::atomic<bool> ServerShutDown; // a client heard of it that was not yet given up

// The clients open in this process, under JackCalls. Never destroyed: a control thread may
// still end after main has returned.
std::vector<TJackClient*>& OpenClients();

// When a client of this process last ran a cycle (nanoseconds of the steady clock; 0: never).
// libjack serves one server per process, so any client's cycle shows that the server runs.
extern std::atomic<int64_t> LastCycle;

int64_t Now();

// Writes a header and a body into the ring as one step, so that the reader never sees one
// without the other. The caller has made sure that there is room.
void WriteWhole(jack_ringbuffer_t* ring, const void* head, size_t headSize, const void* body,
                size_t bodySize);

constexpr uint32_t DropMarker = 0xFFFFFFFF; // in an input ring: input was lost here

} // namespace JackClientShared
