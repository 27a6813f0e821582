#include "LEDDigit.h"

#include "controls/Color.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr TColor clGround = 0x080812;
constexpr TColor clLit = 0x0048FF;   // orange-red
constexpr TColor clUnlit = 0x0A0A46; // dark red

constexpr std::array<uint8_t, 10> Digits = {
    0b0111111, // 0: a b c d e f
    0b0000110, // 1: b c
    0b1011011, // 2: a b d e g
    0b1001111, // 3: a b c d g
    0b1100110, // 4: b c f g
    0b1101101, // 5: a c d f g
    0b1111101, // 6: a c d e f g
    0b0000111, // 7: a b c
    0b1111111, // 8: all
    0b1101111, // 9: a b c d f g
};

// A bar between two points, pointed at both ends, `thickness` across.
QPolygonF Bar(QPointF from, QPointF to, double thickness) {
    const QPointF along = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF across(-along.y(), along.x());
    const double half = thickness / 2;
    return QPolygonF({from, from + along * half + across * half, to - along * half + across * half,
                      to, to - along * half - across * half, from + along * half - across * half});
}

} // namespace

uint8_t SevenSegments(unsigned digit) {
    return digit < Digits.size() ? Digits[digit] : 0;
}

std::array<QPolygonF, 7> SegmentShapes(QSizeF size) {
    const double w = size.width(), h = size.height();
    const double thickness = w * 0.13;
    const double gap = 1.0; // between the ends of two segments
    const double left = w * 0.24, right = w * 0.76;
    const double top = h * 0.12, middle = h * 0.5, bottom = h * 0.88;
    const double slant = w * 0.1; // how far the top stands right of the bottom
    // A point of the upright digit, leant to the right by its height.
    const auto at = [&](double x, double y) {
        return QPointF(x + slant * (middle - y) / (bottom - top), y);
    };
    const auto across = [&](double y) {
        return Bar(at(left + gap, y), at(right - gap, y), thickness);
    };
    const auto down = [&](double x, double from, double to) {
        return Bar(at(x, from + gap), at(x, to - gap), thickness);
    };
    return {across(top),    down(right, top, middle),   down(right, middle, bottom),
            across(bottom), down(left, middle, bottom), down(left, top, middle),
            across(middle)};
}

TLEDDigit::TLEDDigit(QWidget* parent) : QWidget(parent) {
    setFixedSize(DigitWidth, DigitHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLEDDigit::SetDigit(unsigned digit) {
    const uint8_t segments = SevenSegments(digit);
    if (segments == FSegments)
        return;
    FSegments = segments;
    update();
}

void TLEDDigit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(clGround));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::array<QPolygonF, 7> shapes = SegmentShapes(size());
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        painter.setBrush(ToQColor(FSegments >> s & 1 ? clLit : clUnlit));
        painter.drawPolygon(shapes[s]);
    }
}
