#include "controls/PanelCheckBox.h"

#include "controls/Palette.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr TColor BoxFace = clWhite;
constexpr TColor BoxDisabledFace = clSilver;
constexpr TColor BoxRim = clGray;
constexpr TColor Tick = clBlack;
} // namespace

TPanelCheckBox::TPanelCheckBox(QWidget* parent) : QCheckBox(parent) {
    // Not a tab stop, and a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void TPanelCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The box is a square of the control's height (or width, when narrower), at its left.
    const int side = std::min(width(), height());
    const QRect box(0, (height() - side) / 2, side, side);
    painter.setPen(ToQColor(BoxRim));
    painter.setBrush(ToQColor(isEnabled() ? BoxFace : BoxDisabledFace));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (checkState() == Qt::Unchecked)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(Tick), std::max(1.5, side / 7.0), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
    const QPointF tick[] = {
        {inner.left(), inner.top() + inner.height() * 0.55},
        {inner.left() + inner.width() * 0.38, inner.bottom()},
        {inner.right(), inner.top()},
    };
    painter.drawPolyline(tick, 3);
}

bool TPanelCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}
