#include "JackServer.h"

#include <QDeadlineTimer>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The running server's process, which a watchdog that ends the test stops first.
std::atomic<pid_t> RunningServer{0};

bool Answers(const QString& name) {
    QProcess check;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("JACK_DEFAULT_SERVER", name);
    environment.insert("JACK_NO_START_SERVER", "1");
    check.setProcessEnvironment(environment);
    check.start("jack_wait", {"--check"});
    return check.waitForFinished(5000) && check.readAllStandardOutput().trimmed() == "running";
}

} // namespace

QString TJackServer::Name() {
    return QStringLiteral(TAMRIX_OWN_JACK_SERVER);
}

TJackServer::TJackServer() : FPreviousServer(qgetenv("JACK_DEFAULT_SERVER")) {
    qputenv("JACK_DEFAULT_SERVER", Name().toUtf8());
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server along, gently.
    FProcess.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

TJackServer::~TJackServer() {
    Stop();
    // A server left killed keeps its entry in the machine's registry of eight; one started and
    // stopped gently under its name gives the entry back.
    if (QString failure; FKilled && Start(failure))
        Stop();
    qputenv("JACK_DEFAULT_SERVER", FPreviousServer);
}

bool TJackServer::Start(QString& failure) {
    if (Answers(Name())) {
        failure = "a JACK server named " + Name() + " is running already (another test run?)";
        return false;
    }
    FProcess.start("jackd", {"--no-realtime", "--sync", "--timeout", "500", "--name", Name(), "-d",
                             "dummy", "-r", "48000", "-p", "1024"});
    if (!FProcess.waitForStarted(5000)) {
        failure = "jackd did not start: " + FProcess.errorString();
        return false;
    }
    RunningServer = pid_t(FProcess.processId());
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (Answers(Name())) {
            FKilled = false;
            return true;
        }
        if (FProcess.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    failure = "the JACK server " + Name() +
              " did not start within 20 s: " + QString::fromLocal8Bit(FProcess.readAll()).trimmed();
    Stop();
    return false;
}

void TJackServer::Pause() {
    if (FProcess.state() != QProcess::NotRunning)
        ::kill(pid_t(FProcess.processId()), SIGSTOP);
}

void TJackServer::Resume() {
    if (FProcess.state() != QProcess::NotRunning)
        ::kill(pid_t(FProcess.processId()), SIGCONT);
}

bool TJackServer::Stop() {
    if (FProcess.state() == QProcess::NotRunning)
        return true;
    FProcess.terminate();
    Resume(); // a stopped process takes its SIGTERM only once it runs again
    const bool ended = FProcess.waitForFinished(30000);
    if (ended)
        RunningServer = 0;
    return ended;
}

void TJackServer::KillNow() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(FProcess.processId()), SIGKILL);
    FKilled = true;
}

void TJackServer::Kill() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.kill();
    FKilled = true;
    FProcess.waitForFinished(10000);
    RunningServer = 0;
}

struct TWatchdog::TState {
    std::mutex Lock;
    std::condition_variable Disarmed;
    bool Done = false;
    std::thread Thread;
};

TWatchdog::TWatchdog(int seconds, const char* what) : FState(new TState) {
    FState->Thread = std::thread([state = FState, seconds, what] {
        std::unique_lock lock(state->Lock);
        if (!state->Disarmed.wait_for(lock, std::chrono::seconds(seconds),
                                      [&] { return state->Done; })) {
            std::fprintf(stderr, "FAILED: %s did not end within %d s\n", what, seconds);
            std::fflush(stderr);
            if (const pid_t server = RunningServer) { // gently, and a moment to go
                ::kill(server, SIGTERM);
                ::kill(server, SIGCONT);
                std::this_thread::sleep_for(std::chrono::seconds(3));
            }
            std::_Exit(1);
        }
    });
}

TWatchdog::~TWatchdog() {
    {
        std::lock_guard lock(FState->Lock);
        FState->Done = true;
    }
    FState->Disarmed.notify_all();
    FState->Thread.join();
    delete FState;
}
