#include "FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

TFramePacer::TFramePacer(const QWidget& shownOn, std::function<void()> work)
    : FShownOn(shownOn), FWork(std::move(work)) {
    FTimer.setSingleShot(true);
    // A precise timer: a coarse one may fire a little early, within the frame.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FWork(); });
}

void TFramePacer::Request() {
    if (FTimer.isActive())
        return;
    const QScreen* screen = FShownOn.screen();
    const double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    FTimer.start(std::max(1, int(std::ceil(1000 / rate))));
}

void TFramePacer::Flush() {
    if (!FTimer.isActive())
        return;
    FTimer.stop();
    FWork();
}
