/*
 * Paints the button from its current state and leaves mouse and key handling to QAbstractButton,
 * whose clicked signal is passed on to OnClick. Each paint reads the down, hover, focus and
 * enabled states afresh, then lays down face, bevel, focus frame and caption in that order.
 */
#include "controls/AbColBitBtn.h"

#include "controls/Bevel.h"
#include "controls/Color.h"
#include "controls/Palette.h"
#include "controls/PanelFont.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr TColor FaceTopLeft = clFace;
constexpr TColor FaceBottomRight = clFaceDark;
constexpr TColor BevelHighlight = clFaceHighlight;
constexpr TColor BevelShadow = clFaceShadow;
constexpr TColor DisabledText = 0xC0A080;
} // namespace

TAbColBitBtn::TAbColBitBtn(QWidget* parent) : QAbstractButton(parent) {
    setFont(PanelFont());
    // Makes Qt repaint when the pointer enters or leaves; the lighter face depends on it.
    setAttribute(Qt::WA_Hover);
    // OnClick is looked up at each click, so it may be set after construction or left empty.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

QSize TAbColBitBtn::sizeHint() const {
    const QFontMetrics metrics(font());
    // A caption 40 pixels wide gives 56, raised to 75; one of 100 gives 116.
    return {qMax(75, metrics.horizontalAdvance(text()) + 16), 24};
}

void TAbColBitBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    const bool down = isDown();

    QColor from = ToQColor(down ? FaceBottomRight : FaceTopLeft);
    QColor to = ToQColor(down ? FaceTopLeft : FaceBottomRight);
    if (underMouse() && isEnabled() && !down) {
        from = from.lighter(125);
        to = to.lighter(125);
    }
    QLinearGradient face(all.topLeft(), all.bottomRight());
    face.setColorAt(0, from);
    face.setColorAt(1, to);
    painter.fillRect(all, face);

    DrawBevel(painter, all, 1, ToQColor(down ? BevelShadow : BevelHighlight),
              ToQColor(down ? BevelHighlight : BevelShadow));

    QRect textArea = all.adjusted(2, 2, -2, -2);
    if (down)
        textArea.translate(1, 1);
    if (hasFocus()) {
        painter.setPen(QPen(ToQColor(BevelHighlight), 1, Qt::DotLine));
        // drawRect reaches one pixel past the rectangle's right and bottom, so -4 there leaves the
        // same 3-pixel margin as at the left and top.
        painter.drawRect(all.adjusted(3, 3, -4, -4));
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ToQColor(isEnabled() ? clWhite : DisabledText));
    painter.setFont(font());
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, text());
}
