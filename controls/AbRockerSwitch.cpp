#include "controls/AbRockerSwitch.h"

#include "controls/Bevel.h"
#include "controls/Color.h"
#include "controls/Palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr TColor ColorOn = clRed;
constexpr TColor ColorOff = clLampOff;
constexpr TColor Face = clFace;
constexpr TColor Highlight = clFaceHighlight;
constexpr TColor Shadow = clFaceDark;
constexpr TColor FaceHighlight = clRockerLit;
constexpr TColor FaceShadow = clRockerShaded;
constexpr int BevelOuter = 2;
constexpr int BevelInner = 3;
constexpr int LEDHeight = 8;

} // namespace

TAbRockerSwitch::TAbRockerSwitch(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TAbRockerSwitch::SetChecked(bool checked) {
    if (FChecked == checked)
        return;
    FChecked = checked;
    update();
}

void TAbRockerSwitch::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int middle = height() / 2;
    const bool flips = FChecked ? at.y() > middle : at.y() < middle;
    if (flips && OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TAbRockerSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    // The frame the rocker sits in: a black well inside a raised bezel of the face colour.
    painter.fillRect(all, ToQColor(Face));
    DrawBevel(painter, all, BevelOuter, ToQColor(Highlight), ToQColor(Shadow));
    const QRect well =
        all.adjusted(BevelOuter + 1, BevelOuter + 1, -BevelOuter - 1, -BevelOuter - 1);
    painter.fillRect(well, ToQColor(clBlack));

    // The rocker: the half that stands out (upper while off, lower while on) is lit and taller;
    // the pushed-in half is shaded and foreshortened.
    const QRect body = well.adjusted(1, 1, -1, -1);
    const int tilt = body.height() / 10;
    const int split = body.top() + body.height() / 2 + (FChecked ? -tilt : tilt);
    QRect upper(body.left(), body.top(), body.width(), split - body.top());
    QRect lower(body.left(), split, body.width(), body.bottom() + 1 - split);
    const QColor lit = ToQColor(FaceHighlight), shaded = ToQColor(FaceShadow);
    auto paintHalf = [&](const QRect& half, bool standsOut, bool topHalf) {
        // Shaded along its length: brightest at the far end of a half that stands out, darkest
        // at the ridge of the half that is pushed in.
        const QColor end = standsOut ? lit : shaded.darker(135);
        const QColor ridge = standsOut ? ToQColor(Face) : shaded.darker(185);
        QLinearGradient shade(half.topLeft(), half.bottomLeft());
        shade.setColorAt(0, topHalf ? end : ridge);
        shade.setColorAt(1, topHalf ? ridge : end);
        painter.fillRect(half, shade);
        if (standsOut)
            DrawBevel(painter, half, BevelInner, lit.lighter(120), ToQColor(Shadow).darker(130));
        else
            DrawBevel(painter, half, 1, ToQColor(Shadow).darker(200), shaded.darker(120));
    };
    paintHalf(upper, !FChecked, true);
    paintHalf(lower, FChecked, false);
    // The ridge between the halves.
    painter.fillRect(QRect(body.left(), split, body.width(), 1), ToQColor(Shadow).darker(200));

    // The lamp, set into the rocker's upper half.
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lamp = ToQColor(FChecked ? ColorOn : ColorOff);
    const QRectF led(upper.left() + BevelInner + 1.5, upper.top() + BevelInner + 1.5,
                     upper.width() - 2 * BevelInner - 3, LEDHeight);
    QLinearGradient glow(led.topLeft(), led.bottomLeft());
    glow.setColorAt(0, lamp.lighter(FChecked ? 160 : 180));
    glow.setColorAt(0.5, lamp);
    glow.setColorAt(1, lamp.darker(140));
    painter.setPen(QPen(ToQColor(clRim), 1));
    painter.setBrush(glow);
    painter.drawRoundedRect(led, 1.5, 1.5);
}
