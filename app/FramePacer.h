#pragma once

// TFramePacer: does a piece of work at most once per frame of the screen that a widget is shown
// on. A request starts a frame's wait unless one is under way; every request within it is served
// by the one run at its end, so the work sees the latest state. Flush runs a waiting request at
// once.

#include <QTimer>

#include <functional>

class QWidget;

class TFramePacer {
public:
    TFramePacer(const QWidget& shownOn, std::function<void()> work);

    void Request();
    void Flush();
    bool Waiting() const { return FTimer.isActive(); }

private:
    const QWidget& FShownOn;
    std::function<void()> FWork;
    QTimer FTimer;
};
