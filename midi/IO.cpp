#include "IO.h"

#include "platform/MidiDriver.h"

#include <QEventLoop>

#include <algorithm>

TIO* MidiIO = nullptr;

QString TIO::MapperName(const QString& firstOutput) {
    return QStringLiteral("MIDI Mapper (first output: %1)").arg(firstOutput);
}

TIO::TIO() : TIO(MidiDriver()) {}

TIO::TIO(TMidiDriver& driver) {
    FInputNames = driver.InputNames();
    FInputCount = static_cast<int>(FInputNames.size());

    const QStringList outputs = driver.OutputNames();
    if (outputs.isEmpty())
        return;
    FOutputNames << MapperName(outputs.front());
    FOutputNames << outputs;
    FOutputCount = static_cast<int>(FOutputNames.size());
}

TIO::TIO(TLater) : FKnown(false) {}

void TIO::Await() {
    if (FKnown)
        return;
    QEventLoop loop;
    FWaiting.push_back(&loop);
    loop.exec();
    std::erase(FWaiting, &loop);
}

void TIO::Take(const TIO& lists) {
    FInputCount = lists.FInputCount;
    FOutputCount = lists.FOutputCount;
    FInputNames = lists.FInputNames;
    FOutputNames = lists.FOutputNames;
    FKnown = true;
    for (QEventLoop* loop : FWaiting)
        loop->quit();
}
