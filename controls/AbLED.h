#pragma once

// TAbLED: a 10 x 10 lamp with an optional caption to its right (5 pixels apart), lit clRed and
// dark 0x000050. The caption is drawn in FontColor whether or not the lamp is enabled, so a panel
// can grey the captions of a disabled row itself.
//
//   Mode()/SetMode(m)          mIndicator (default): the program alone sets Checked; clicks do
//                              nothing. mRadioButton: one lamp lit per row, see below.
//   Shape()/SetShape(s)        sRound (default), sArrowLeft, sArrowRight
//   Checked()/SetChecked(b)    lit or dark. In radio mode, lighting a lamp puts out every other
//                              lamp of its row; no event is raised; lighting a lit lamp does
//                              nothing.
//   GroupIndex()               the row: lamps of the same form with the same non-zero
//                              GroupIndex. 0 means the lamp is a row of its own. The form is the
//                              lamp's top-level window or MDI subwindow, so rows reach across
//                              group boxes but not into another panel.
//   StatusInt()/SetStatusInt(v) writes v into every lamp of the row (or this lamp alone for
//                              GroupIndex 0); each sets Checked to bit StatusBit of v. A value
//                              with no matching bit leaves the row dark. Raises no event.
//   StatusBit()/SetStatusBit(b) the bit this lamp stands for (0-31); storing it changes nothing
//                              shown until the next StatusInt.
//   Caption(), FontColor()     the text right of the lamp and its colour (default white)
//   OnClick(Sender)            radio mode only: a left press lights the lamp and puts out its row
//                              at once; OnClick follows on the release of that press, wherever
//                              the pointer is then. If the window loses activation before the
//                              release arrives, OnClick is raised then, so that a lamp never
//                              stays lit for a value the form has not been told about. A press
//                              is dropped, with no OnClick, when the form sets its row
//                              (Checked or StatusInt of any of its lamps) before the release,
//                              and when the lamp or its box is disabled before the release;
//                              then the row goes back to the lamps lit before the press.
//   Tag                        free for the form's use
//
// A disabled lamp, or one inside a disabled group box, takes no clicks.

#include "controls/Color.h"
#include "controls/PixelMemo.h"

#include <QWidget>

#include <functional>

class TAbLED : public QWidget {
    Q_OBJECT

public:
    enum TMode { mIndicator, mRadioButton };
    enum TShape { sRound, sArrowLeft, sArrowRight };

    explicit TAbLED(QWidget* parent = nullptr);

    TMode Mode() const { return FMode; }
    void SetMode(TMode mode) { FMode = mode; }
    TShape Shape() const { return FShape; }
    void SetShape(TShape shape);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int groupIndex) { FGroupIndex = groupIndex; }
    int StatusInt() const { return FStatusInt; }
    void SetStatusInt(int value);
    int StatusBit() const { return FStatusBit; }
    void SetStatusBit(int bit) { FStatusBit = bit; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);

    std::function<void(QWidget* Sender)> OnClick;
    int Tag = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What the drawing of a lit and of a dark lamp depends on.
    struct TLook {
        TShape Shape = sRound;
        QString Caption;
        TColor FontColor = clWhite;
        QFont Font;
        bool operator==(const TLook&) const = default;
    };

    void Draw(QPainter& painter) const;
    QList<TAbLED*> Row();
    void Show(bool checked);
    void LightAlone();
    void FinishPress();
    void DropPressOfRow();

    TMode FMode = mIndicator;
    TShape FShape = sRound;
    bool FChecked = false;
    int FGroupIndex = 0;
    int FStatusInt = 0;
    int FStatusBit = 0;
    QString FCaption;
    TColor FFontColor = clWhite;
    bool FPressed = false;
    QList<TAbLED*> FLitBeforePress; // the row's lit lamps when the press began
    TLook FMemoLook;
    TPixelMemo FMemo;
};
