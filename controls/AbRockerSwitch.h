#pragma once

// TAbRockerSwitch: the vertical rocker switch with its lamp, always an indicator (mode
// mIndicator): it never changes Checked by itself. The panels decide what a press does.
//
//   Checked()/SetChecked(b)  on or off; a write repaints and raises nothing
//   OnMouseDown(Sender, Button, Shift, X, Y)
//                            a press of any mouse button that lands on the half that would flip
//                            the switch: while off the upper half (Y < Height / 2), while on the
//                            lower half (Y > Height / 2); the middle row never. X and Y are in the
//                            switch's pixels. A double click reports its second press as well.
//   Tag                      free for the form's use
//
// A disabled switch raises nothing and still shows its lamp. Look: a lamp 8 pixels high (clRed
// on, 0x000050 off) in the rocker's upper part; the face 0xC06000 with highlight 0xF0A000 and
// shadow 0x803000 on a bevel of 2 pixels, the rocker's halves lit 0xE08000 and shaded 0xA07000
// on a bevel of 3; the half that stands out is the one a press would push in.

#include <QWidget>

#include <functional>

class TAbRockerSwitch : public QWidget {
    Q_OBJECT

public:
    explicit TAbRockerSwitch(QWidget* parent = nullptr);

    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);

    std::function<void(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown;
    int Tag = 0;

    QSize sizeHint() const override { return {31, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool FChecked = false;
};
