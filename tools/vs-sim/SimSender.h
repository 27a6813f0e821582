#pragma once

// The simulator's one way out: answers (from the driver's input thread) and commands (from the
// standard input) queue here and leave in order, from one thread, so that sends never overlap
// and each goes out when the line's pacing says.

#include "SimMidiParser.h"
#include "SimPacer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TSimSender {
public:
    using TSend = std::function<void(const TSimMessage&)>;

    TSimSender(long bytesPerSecond, TSend send);
    // Sends what is still queued, then stops.
    ~TSimSender();

    void Queue(std::vector<TSimMessage> messages);
    // Returns when everything queued so far has been sent.
    void Flush();

private:
    TSimPacer FPacer;
    TSend FSend;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TSimMessage> FQueue;
    bool FSending = false; // a message has been taken from the queue and is on its way
    bool FStopping = false;
    std::thread FThread; // last: starts when everything else is ready

    void Run();
};
