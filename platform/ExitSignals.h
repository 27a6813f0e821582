#pragma once

// The signals that end a program from outside (SIGTERM from a logout or kill, SIGINT from
// Ctrl+C, SIGHUP from a closed terminal), turned into a call on the event loop. While the object
// lives, the first of them runs `onSignal` on the thread that made the object, from the next pass
// of an event loop (the main loop or a modal one), instead of ending the process at once. The
// handler only writes into a pipe (the self-pipe pattern: nothing else may be done inside it) and
// puts the default action back, so that a second signal ends a program whose exit hangs. A signal
// that was ignored when the object was made (as nohup leaves SIGHUP) stays ignored, and the
// handlers that were there before come back when it goes. One at a time; elsewhere than on POSIX
// systems it takes no signal.

#include <functional>
#include <memory>

class QSocketNotifier;

class TExitSignals {
public:
    explicit TExitSignals(std::function<void()> onSignal);
    ~TExitSignals();
    TExitSignals(const TExitSignals&) = delete;
    TExitSignals& operator=(const TExitSignals&) = delete;

private:
    std::function<void()> FOnSignal;
    std::unique_ptr<QSocketNotifier> FNotifier;
    int FReadEnd = -1;
    bool FReceived = false;

    void Received();
};
