#pragma once

// TDragSession: one press-and-drag on a drawn surface (the split-point keyboard, an envelope
// image). Begin, on a left press, grabs the mouse for the surface and, for a hidden drag, pushes
// the blank override cursor once; Warp puts the pointer where the drag wants it. The session ends
// on the left release, and on every way the press can be lost: the grab taken by another widget,
// the window deactivated or blocked by a modal window, the surface or a window holding it hidden
// or closed, the application deactivated, the surface destroyed. Ending releases the grab and
// gives the cursor back exactly once, then tells the surface through OnEnd (not when the surface
// is being destroyed), which stores and sends only on a release, never on a loss.

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;

class TDragSession : public QObject {
    Q_OBJECT

public:
    enum class TCursor { Shown, Hidden };
    enum class TEnd { Released, Lost };

    // A child of the surface, so that it goes with it.
    TDragSession(QWidget& surface, TCursor cursor);
    ~TDragSession() override;

    bool Active() const { return FActive; }
    void Begin();
    // The pointer onto this point of the surface, unless it is there already.
    void Warp(QPoint at);

    std::function<void(TEnd how)> OnEnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Releases what Begin took; false when the session was not running.
    bool Stop();
    void Finish(TEnd how);
    bool HoldsSurface(const QObject* watched) const;

    QWidget& FSurface;
    const TCursor FCursor;
    bool FActive = false;
};
