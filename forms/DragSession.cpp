/*
 * Follows one mouse drag from Begin to its end. Begin takes the grab, the cursor and an
 * application-wide event filter; the filter watches for the release or a loss and calls Finish.
 * Stop gives everything back and reports whether a drag was running, which keeps both the clean-up
 * and OnEnd to once per drag.
 */
#include "DragSession.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

TDragSession::TDragSession(QWidget& surface, TCursor cursor)
    : QObject(&surface), FSurface(surface), FCursor(cursor) {}

TDragSession::~TDragSession() {
    // Stop and not Finish, so that OnEnd is not called into a surface that is going away.
    Stop();
}

void TDragSession::Begin() {
    if (FActive)
        return;
    FActive = true;
    // The grab must come before the filter, which ends the session as lost at the first event that
    // finds another grabber or none.
    FSurface.grabMouse();
    if (FCursor == TCursor::Hidden)
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    // Every event of the application passes here while the drag runs, so that no way of losing
    // the press goes unseen.
    qApp->installEventFilter(this);
}

void TDragSession::Warp(QPoint at) {
    const QPoint screen = FSurface.mapToGlobal(at);
    if (QCursor::pos() != screen)
        QCursor::setPos(screen);
}

bool TDragSession::Stop() {
    if (!FActive)
        return false;
    // Cleared first, so that an event or call arriving during the clean-up finds the session
    // already over.
    FActive = false;
    qApp->removeEventFilter(this);
    // When another widget has taken the grab, it is left with that widget.
    if (QWidget::mouseGrabber() == &FSurface)
        FSurface.releaseMouse();
    if (FCursor == TCursor::Hidden)
        QApplication::restoreOverrideCursor();
    return true;
}

void TDragSession::Finish(TEnd how) {
    // OnEnd runs after the clean-up, so its handler sees an inactive session and may begin a new
    // one.
    if (Stop() && OnEnd)
        OnEnd(how);
}

bool TDragSession::HoldsSurface(const QObject* watched) const {
    // The filter also sees objects that are not widgets; the cast gives null for them and the
    // answer is false.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && (widget == &FSurface || widget->isAncestorOf(&FSurface));
}

bool TDragSession::eventFilter(QObject* watched, QEvent* event) {
    if (!FActive)
        return false;
    // Checked on each event of any kind, since a taken grab is noticed only by looking.
    if (QWidget::mouseGrabber() != &FSurface) {
        Finish(TEnd::Lost);
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (watched == &FSurface && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Finish(TEnd::Released);
        break;
    case QEvent::WindowDeactivate:
    case QEvent::WindowBlocked:
    case QEvent::Hide:
    case QEvent::Close:
        if (HoldsSurface(watched))
            Finish(TEnd::Lost);
        break;
    case QEvent::ApplicationStateChange:
        // This event also reports activation, which must not end the drag.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            Finish(TEnd::Lost);
        break;
    default:
        break;
    }
    // Nothing is swallowed: the surface still receives its release, but only after OnEnd has run.
    return false;
}
