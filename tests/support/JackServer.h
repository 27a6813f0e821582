#pragma once

// A JACK server of a test's own (dummy back end), for the cases that stop, kill or restart the
// server under the program's feet. Its name (TAMRIX_OWN_JACK_SERVER) is this build's own and the
// same in every run, so that what an interrupted run leaves in JACK's registry of servers is
// reclaimed by the next start; it is stopped gently (SIGTERM, then a wait), also when the test
// has failed. While it lives, this process's JACK clients go to it (JACK_DEFAULT_SERVER).

#include <QByteArray>
#include <QProcess>
#include <QString>

class TJackServer {
public:
    TJackServer();
    ~TJackServer();

    // Starts it and waits until a client can connect; false with the reason.
    bool Start(QString& failure);
    // SIGSTOP and SIGCONT: a server that runs no cycles and answers nothing meanwhile.
    void Pause();
    void Resume();
    // SIGTERM (a paused server is resumed for it) and up to 30 s for it to end.
    bool Stop();
    // SIGKILL, as a crash would; starting again under the same name reclaims its place, which
    // the end does for a server left killed. Kill waits until it has gone; KillNow returns at
    // once (Kill then waits).
    void Kill();
    void KillNow();

    static QString Name();

private:
    QProcess FProcess;
    bool FKilled = false;       // its entry in the registry of servers is still held
    QByteArray FPreviousServer; // JACK_DEFAULT_SERVER before, put back at the end
};

// Ends the process with a message when it is not disarmed within the bound: a call that hangs
// fails the test with what it was waiting for, instead of holding the run until CTest ends it.
class TWatchdog {
public:
    TWatchdog(int seconds, const char* what);
    ~TWatchdog();

private:
    struct TState;
    TState* FState;
};
