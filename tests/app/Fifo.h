#pragma once

// A FIFO for tests that hand the program a path that is no regular file. A program that waits on
// it (in an open, a read or a write) is set free after a time limit: the watchdog then opens the
// FIFO both ways, closes the test's own writer and, a moment later, its own end. The test asks
// Blocked() after the command and fails in seconds instead of hanging.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TFifo {
public:
    // With `writer`, the test holds the FIFO open for writing and writes nothing, so an open
    // succeeds and a read waits.
    explicit TFifo(QString path, bool writer = false,
                   std::chrono::milliseconds limit = std::chrono::seconds(3));
    ~TFifo();
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;

    const QString& Path() const { return FPath; }
    // Whether the watchdog had to set someone free; ends the watch.
    bool Blocked();

private:
    QString FPath;
    int FWriter = -1;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FStopped = false;
    bool FFired = false;
    std::thread FWatchdog;

    void Watch(std::chrono::milliseconds limit);
};

// Whether `path` itself (not what a link there points to) is still a FIFO.
bool IsFifo(const QString& path);
