#include "SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

int PortIndex(const QStringList& names, const QString& port) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == port || names[i].endsWith(":" + port))
            return i;
    return -1;
}

TSimProcess::TSimProcess(const QStringList& arguments) {
    FProcess.setProgram(VS_SIM_PATH);
    FProcess.setArguments(arguments);
    FProcess.start();
    FStarted = FProcess.waitForStarted(10000);
}

TSimProcess::~TSimProcess() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    Command("quit");
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000))
        Kill();
}

QString TSimProcess::Error() const {
    return FProcess.errorString() + "; its messages: " + QString::fromLocal8Bit(FErrors);
}

void TSimProcess::Command(const QString& line) {
    FProcess.write((line + '\n').toUtf8());
    FProcess.waitForBytesWritten(5000);
}

void TSimProcess::Read() {
    FErrors += FProcess.readAllStandardError();
    FPending += FProcess.readAllStandardOutput();
    for (qsizetype end; (end = FPending.indexOf('\n')) >= 0;) {
        FReceived << QString::fromLatin1(FPending.left(end)).trimmed();
        FPending.remove(0, end + 1);
    }
}

const QStringList& TSimProcess::Received() {
    Read();
    return FReceived;
}

int TSimProcess::WaitForReceived(const std::function<bool(const QString&)>& test, int from,
                                 int timeoutMs) {
    int found = -1;
    auto search = [&] {
        Read();
        for (int i = from; i < FReceived.size(); ++i)
            if (test(FReceived[i])) {
                found = i;
                return true;
            }
        return false;
    };
    return QTest::qWaitFor(search, timeoutMs) ? found : -1;
}

int TSimProcess::WaitForReceived(const QString& line, int from, int timeoutMs) {
    return WaitForReceived([&line](const QString& l) { return l == line; }, from, timeoutMs);
}

void TSimProcess::Kill() {
    FProcess.kill();
    FProcess.waitForFinished(5000);
    Read();
}
