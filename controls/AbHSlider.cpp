/*
 * Turns the base class's Digit into a button position and the pointer back into a Digit.
 * ButtonRect gives the position for both painting and hit testing, so the button is grabbed where
 * it is drawn. A press records where the button was taken, moves pass through DragTo, and
 * UserSetDigit stores the result, which repaints the slider and raises the change event.
 */
#include "controls/AbHSlider.h"

#include "controls/Bevel.h"
#include "controls/Color.h"
#include "controls/Palette.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int ButtonSize = 25;
constexpr TColor ColorFocus = clFace;
constexpr TColor ColorNonFocus = clFaceDark;
constexpr TColor ColorTrench = clFaceDark;
constexpr TColor ButtonHighlight = clFaceHighlight;
constexpr TColor ButtonShadow = clFaceShadow;
constexpr int TrenchHeight = 6;
} // namespace

TAbHSlider::TAbHSlider(QWidget* parent) : TAbValueControl(parent) {}

// The left edge is Fraction times the free travel: at width 260 the travel is 235, so Digit 50 of
// 0..100 gives 117.5, rounded to 118. A widget narrower than the button has travel 0 and keeps it
// at the left.
QRect TAbHSlider::ButtonRect() const {
    const int travel = std::max(0, width() - ButtonSize);
    const int left = int(std::lround(Fraction() * travel));
    return {left, 1, ButtonSize, std::max(1, height() - 2)};
}

void TAbHSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The trench: a groove between the button's two end positions, shaded on its upper edge.
    const int trenchTop = (height() - TrenchHeight) / 2;
    const QRect trench(ButtonSize / 2 - 2, trenchTop, width() - 2 * (ButtonSize / 2) + 4,
                       TrenchHeight);
    painter.fillRect(trench, ToQColor(ColorTrench).darker(150));
    painter.fillRect(trench.adjusted(1, 1, -1, -1), ToQColor(ColorTrench));
    painter.fillRect(QRect(trench.left(), trench.top(), trench.width(), 1), ToQColor(ButtonShadow));
    painter.fillRect(QRect(trench.left(), trench.bottom(), trench.width(), 1),
                     ToQColor(ColorTrench).lighter(140));

    // The button: a raised cap with a one-pixel bevel and a grip line across its middle.
    const QRect button = ButtonRect();
    QColor face = ToQColor(hasFocus() ? ColorFocus : ColorNonFocus);
    if (!isEnabled())
        face = face.darker(140);
    QLinearGradient shade(button.topLeft(), button.bottomLeft());
    shade.setColorAt(0, face.lighter(125));
    shade.setColorAt(1, face.darker(125));
    painter.fillRect(button, shade);
    const QColor highlight = ToQColor(ButtonHighlight), shadow = ToQColor(ButtonShadow);
    DrawBevel(painter, button, 1, highlight, shadow);
    // A dark column beside a light one reads as an engraved line; with 25 pixels they are columns
    // 11 and 12 of the button.
    const int middle = button.left() + button.width() / 2;
    painter.fillRect(QRect(middle - 1, button.top() + 4, 1, button.height() - 8), shadow);
    painter.fillRect(QRect(middle, button.top() + 4, 1, button.height() - 8), highlight);
}

// The inverse of ButtonRect. A pointer beyond either end gives a fraction outside 0 to 1, which
// UserSetDigit clamps.
void TAbHSlider::DragTo(int x) {
    const int travel = width() - ButtonSize;
    // Without free travel there is no position to read, and the division below would be by zero.
    if (travel <= 0)
        return;
    const TSignalSettings& s = SignalSettings();
    const double fraction = double(x - FGrabOffset) / travel;
    UserSetDigit(s.DigitalFrom + std::lround(fraction * (s.DigitalTo - s.DigitalFrom)));
}

void TAbHSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    const QRect button = ButtonRect();
    FDragging = true;
    if (x >= button.left() && x <= button.right()) {
        // Keeping the grab point stops the button from jumping under the pointer, and a press
        // alone leaves Digit unchanged.
        FGrabOffset = x - button.left();
    } else {
        // At width 260 and Digit 0, a press at 130 gives (130 - 12) / 235, about 0.502, so Digit
        // becomes 50.
        FGrabOffset = ButtonSize / 2;
        DragTo(x);
    }
}

void TAbHSlider::mouseMoveEvent(QMouseEvent* event) {
    // A release lost to another window ends the drag at the next plain movement.
    FDragging = FDragging && (event->buttons() & Qt::LeftButton);
    if (FDragging)
        DragTo(event->position().toPoint().x());
}

void TAbHSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FDragging = false;
}
