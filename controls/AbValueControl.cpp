#include "controls/AbValueControl.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

TAbValueControl::TAbValueControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// The ends are sorted first because a range may run downwards, and std::clamp needs low <= high.
// The wide argument lets callers add a step to Digit without overflow.
int TAbValueControl::Clamped(long long digit) const {
    const int low = std::min(FSignalSettings.DigitalFrom, FSignalSettings.DigitalTo);
    const int high = std::max(FSignalSettings.DigitalFrom, FSignalSettings.DigitalTo);
    return int(std::clamp<long long>(digit, low, high));
}

void TAbValueControl::SetDigit(int digit) {
    if (digit == FDigit)
        return;
    // A value beyond the end that the control already stands at moves nothing: no repaint.
    const int clamped = Clamped(digit);
    if (clamped != FDigit) {
        FDigit = clamped;
        update();
    }
    if (OnValueChange)
        OnValueChange(this);
}

void TAbValueControl::SetSignalSettings(const TSignalSettings& settings) {
    // The new range must be in place first, since Clamped reads it.
    FSignalSettings = settings;
    FDigit = Clamped(FDigit);
    update();
}

void TAbValueControl::UserSetDigit(long long digit) {
    SetDigit(Clamped(digit));
}

double TAbValueControl::Fraction() const {
    const int span = FSignalSettings.DigitalTo - FSignalSettings.DigitalFrom;
    // Digit 25 gives 0.25 in 0..100 and 0.75 in 100..0. An empty range counts as 0 to avoid
    // dividing by zero.
    return span == 0 ? 0.0 : double(FDigit - FSignalSettings.DigitalFrom) / span;
}

void TAbValueControl::keyPressEvent(QKeyEvent* event) {
    const long long digit = FDigit;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        UserSetDigit(digit + 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        UserSetDigit(digit - 1);
        break;
    case Qt::Key_PageUp:
        UserSetDigit(digit + FChangeLarge);
        break;
    case Qt::Key_PageDown:
        UserSetDigit(digit - FChangeLarge);
        break;
    case Qt::Key_Home:
        UserSetDigit(FSignalSettings.DigitalFrom);
        break;
    case Qt::Key_End:
        UserSetDigit(FSignalSettings.DigitalTo);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TAbValueControl::wheelEvent(QWheelEvent* event) {
    // High-resolution wheels send parts of a notch; the rest waits for the next event.
    FWheelRest += event->angleDelta().y();
    // Two events of 80 add up to 160: one step, with 40 kept. Division truncates towards zero, so
    // turning back works alike.
    const int notches = FWheelRest / 120;
    FWheelRest -= notches * 120;
    if (notches != 0)
        UserSetDigit(static_cast<long long>(FDigit) + notches);
    event->accept();
}

void TAbValueControl::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TAbValueControl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}
