/*
 * Passes queued messages to one worker thread, which sleeps until the pacer's time for each and
 * then calls the send function. FMutex guards the queue and both flags, and one condition variable
 * serves the worker and Flush alike, hence notify_all.
 */
#include "SimSender.h"

TSimSender::TSimSender(long bytesPerSecond, TSend send)
    : FPacer(bytesPerSecond), FSend(std::move(send)), FThread([this] { Run(); }) {}

TSimSender::~TSimSender() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TSimSender::Queue(std::vector<TSimMessage> messages) {
    if (messages.empty())
        return;
    {
        std::lock_guard lock(FMutex);
        for (auto& m : messages)
            FQueue.push_back(std::move(m));
    }
    FChanged.notify_all();
}

void TSimSender::Flush() {
    std::unique_lock lock(FMutex);
    // An empty queue is not enough, because the last message leaves the queue before it is sent.
    FChanged.wait(lock, [this] { return FQueue.empty() && !FSending; });
}

void TSimSender::Run() {
    std::unique_lock lock(FMutex);
    for (;;) {
        FChanged.wait(lock, [this] { return !FQueue.empty() || FStopping; });
        // Stopping counts only once the queue is empty, so the destructor's join waits for the
        // remaining messages.
        if (FQueue.empty())
            return; // stopping, and everything has gone
        TSimMessage message = std::move(FQueue.front());
        FQueue.pop_front();
        FSending = true;
        // Sleeping and sending happen unlocked, so Queue does not block meanwhile.
        lock.unlock();
        std::this_thread::sleep_until(FPacer.Due(message.size(), TSimPacer::TClock::now()));
        FSend(message);
        lock.lock();
        FSending = false;
        FChanged.notify_all();
    }
}
