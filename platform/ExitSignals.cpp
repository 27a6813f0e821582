#include "ExitSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr std::array<int, 3> Ending = {SIGTERM, SIGINT, SIGHUP};
// What the handler needs, outside any object: the pipe's write end and which signals it took.
int WriteEnd = -1;
std::array<bool, Ending.size()> Taken{};
std::array<struct sigaction, Ending.size()> Previous{};

void Caught(int) {
    const int saved = errno;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    for (std::size_t i = 0; i < Ending.size(); ++i)
        if (Taken[i])
            ::sigaction(Ending[i], &fallback, nullptr);
    const char byte = 1;
    // The pipe does not block: when it is full, an earlier byte already waits to be read.
    [[maybe_unused]] const ssize_t written = ::write(WriteEnd, &byte, 1);
    errno = saved;
}
#endif

} // namespace

TExitSignals::TExitSignals(std::function<void()> onSignal) : FOnSignal(std::move(onSignal)) {
#ifdef Q_OS_UNIX
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals end the process as before
    FReadEnd = ends[0];
    WriteEnd = ends[1];
    FNotifier = std::make_unique<QSocketNotifier>(FReadEnd, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [this] { Received(); });
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    for (const int number : Ending)
        sigaddset(&action.sa_mask, number); // one handler at a time
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Ending.size(); ++i) {
        struct sigaction now {};
        Taken[i] = ::sigaction(Ending[i], nullptr, &now) == 0 && now.sa_handler != SIG_IGN &&
                   ::sigaction(Ending[i], &action, &Previous[i]) == 0;
    }
#endif
}

TExitSignals::~TExitSignals() {
#ifdef Q_OS_UNIX
    for (std::size_t i = 0; i < Ending.size(); ++i)
        if (Taken[i])
            ::sigaction(Ending[i], &Previous[i], nullptr);
    Taken.fill(false);
    FNotifier.reset();
    if (FReadEnd >= 0) {
        ::close(FReadEnd);
        ::close(WriteEnd);
        WriteEnd = -1;
    }
#endif
}

void TExitSignals::Received() {
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(FReadEnd, bytes, sizeof bytes) > 0) {
    }
#endif
    if (FReceived)
        return;
    FReceived = true;
    FOnSignal();
}
