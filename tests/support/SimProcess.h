#pragma once

// tools/vs-sim run as a separate process for a test: started with the arguments given, fed
// command lines on its standard input, and followed through the hex lines of what it receives.
// It is stopped when the object goes, also when the test has failed.

#include <QProcess>
#include <QStringList>

#include <functional>

// The position of the port of that name in a driver's port list ("client:NAME" or "NAME"), or -1.
int PortIndex(const QStringList& names, const QString& port);

class TSimProcess {
public:
    // Starts the simulator; Started() says whether it runs (Error() why not).
    explicit TSimProcess(const QStringList& arguments);
    ~TSimProcess();

    bool Started() const { return FStarted; }
    QString Error() const;

    // One command line on its standard input.
    void Command(const QString& line);

    // The messages it has received so far, one hex line each ("F0 01 7E F7").
    const QStringList& Received();
    // Serves the event loop until a received line satisfies the test, for up to timeoutMs;
    // returns the index of the first matching line at or after `from`, or -1.
    int WaitForReceived(const std::function<bool(const QString&)>& test, int from = 0,
                        int timeoutMs = 10000);
    int WaitForReceived(const QString& line, int from = 0, int timeoutMs = 10000);

    // Ends it with SIGKILL, as a crash or a pulled cable would, and waits until it is gone.
    void Kill();

private:
    QProcess FProcess;
    bool FStarted = false;
    QStringList FReceived;
    QByteArray FPending; // a line not yet complete
    QByteArray FErrors;  // its standard error, for messages when something goes wrong

    void Read();
};
