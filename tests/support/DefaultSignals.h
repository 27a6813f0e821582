#pragma once

// The signals that end a program from outside (SIGTERM, SIGINT, SIGHUP) at their default actions
// while the object lives, as a program started from a desktop or a terminal finds them, and put
// back as they were when it goes. A test process may have been handed them ignored: a script's
// background job, for one, ignores SIGINT.

#include <array>
#include <csignal>

class TDefaultSignals {
public:
    static constexpr std::array<int, 3> Ending = {SIGTERM, SIGINT, SIGHUP};

    TDefaultSignals() {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        for (std::size_t i = 0; i < Ending.size(); ++i)
            ::sigaction(Ending[i], &fallback, &FBefore[i]);
    }
    ~TDefaultSignals() {
        for (std::size_t i = 0; i < Ending.size(); ++i)
            ::sigaction(Ending[i], &FBefore[i], nullptr);
    }
    TDefaultSignals(const TDefaultSignals&) = delete;
    TDefaultSignals& operator=(const TDefaultSignals&) = delete;

    // The same in a child process, between its fork and its exec (QProcess's child modifier).
    static void InChild() {
        for (const int number : Ending)
            ::signal(number, SIG_DFL);
    }

private:
    std::array<struct sigaction, Ending.size()> FBefore{};
};
