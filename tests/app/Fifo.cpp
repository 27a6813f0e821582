#include "Fifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int OpenNonBlocking(const QString& path, int mode) {
    return ::open(QFile::encodeName(path).constData(), mode | O_NONBLOCK | O_CLOEXEC);
}
} // namespace

TFifo::TFifo(QString path, bool writer, std::chrono::milliseconds limit) : FPath(std::move(path)) {
    // A write into a FIFO whose reader has gone must fail, not end the test run.
    std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(::mkfifo(QFile::encodeName(FPath).constData(), 0644), 0) << FPath.toStdString();
    if (writer) {
        FWriter = OpenNonBlocking(FPath, O_RDWR);
        EXPECT_GE(FWriter, 0);
    }
    FWatchdog = std::thread([this, limit] { Watch(limit); });
}

TFifo::~TFifo() {
    Blocked();
    if (FWriter >= 0)
        ::close(FWriter);
}

bool TFifo::Blocked() {
    {
        const std::lock_guard lock(FMutex);
        FStopped = true;
    }
    FDone.notify_all();
    if (FWatchdog.joinable())
        FWatchdog.join();
    return FFired;
}

void TFifo::Watch(std::chrono::milliseconds limit) {
    std::unique_lock lock(FMutex);
    if (FDone.wait_for(lock, limit, [this] { return FStopped; }))
        return;
    FFired = true;
    // A second end frees an open that waits for one; closing every writer ends a waiting read.
    const int end = OpenNonBlocking(FPath, O_RDWR);
    if (FWriter >= 0) {
        ::close(FWriter);
        FWriter = -1;
    }
    FDone.wait_for(lock, std::chrono::milliseconds(200), [this] { return FStopped; });
    if (end >= 0)
        ::close(end);
}

bool IsFifo(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}
