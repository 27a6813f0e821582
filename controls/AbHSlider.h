#pragma once

// TAbHSlider: the horizontal slider of the voice pans, on TAbValueControl (Digit,
// SignalSettings, ChangeLarge, OnValueChange, Tag and the keyboard and wheel operation are
// described there). No scale and no value text.
//
// A button 25 pixels wide runs along a trench of 0x803000; the button's face is 0xC06000 while
// the slider has keyboard focus and 0x803000 otherwise. DigitalFrom is at the left. Pressing the
// button and dragging moves it with the pointer; pressing the trench beside it brings the
// button's middle under the pointer and drags on from there.

#include "controls/AbValueControl.h"

class TAbHSlider : public TAbValueControl {
    Q_OBJECT

public:
    explicit TAbHSlider(QWidget* parent = nullptr);

    // The button's rectangle at the current Digit.
    QRect ButtonRect() const;

    QSize sizeHint() const override { return {260, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DragTo(int x);

    bool FDragging = false;
    int FGrabOffset = 0;
};
