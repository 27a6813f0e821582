#pragma once

// Helpers of the widget tests (controls, panels). Tests built with QTEST_QPA_MOUSE_HANDLING send
// QTest's mouse events through the window system like a user's mouse: enter and leave events,
// the implicit grab of a pressed button and double-click detection all take part.

#include "controls/Color.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

// Shows a top-level form and waits until the window system has exposed it.
void ShowForm(QWidget& form);

// Makes `window` the active window and waits for it.
void Activate(QWidget& window);

// What the widget draws now, at 1x.
QImage Snapshot(QWidget& widget);
// What the window system shows of the widget now: its part of its window's picture, after the
// pending paints. Unlike Snapshot, which paints the widget afresh, it shows what a repaint missed.
QImage OnScreen(QWidget& widget);

// A form that draws stripes beneath its controls, in a colour that can change: for the tests of
// controls that keep what they painted onto the pixels beneath them.
class TStripedForm : public QWidget {
public:
    void SetStripes(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FStripes = Qt::darkBlue;
};

// The pixel (x, y) of an image as a TColor (0x00BBGGRR).
TColor PixelAt(const QImage& image, int x, int y);

// Records the senders of a control's events in the order they were raised.
struct TEventLog {
    std::vector<QWidget*> Senders;
    std::function<void(QWidget*)> Handler() {
        return [this](QWidget* sender) { Senders.push_back(sender); };
    }
    int Count() const { return int(Senders.size()); }
};

// One step of a user's mouse, at a point in the control's coordinates (it may lie outside the
// control, but inside its window).
struct TMouseStep {
    enum TAction { Press, Move, Release, DoubleClick } Action;
    QPoint At;
    Qt::MouseButton Button = Qt::LeftButton;
};

void Play(QWidget& control, const std::vector<TMouseStep>& steps);
