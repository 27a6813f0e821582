#pragma once

// TLEDDigit: one digit of a seven-segment LED display, 35 x 50 pixels: the lit segments
// orange-red, the unlit ones dark red, on a dark ground. It shows a digit 0-9 or, for any other
// number, the blank digit with all seven segments unlit.

#include <QPolygonF>
#include <QWidget>

#include <array>
#include <cstdint>

// The segments that show a digit, bit 0 to bit 6 for segments a to g: a the top bar, b the upper
// right, c the lower right, d the bottom, e the lower left, f the upper left, g the middle bar.
// 0 (all unlit) for anything but 0-9.
uint8_t SevenSegments(unsigned digit);

// The seven segments, a to g, as drawn in a digit of that size: leaning slightly to the right.
std::array<QPolygonF, 7> SegmentShapes(QSizeF size);

class TLEDDigit : public QWidget {
    Q_OBJECT

public:
    static constexpr int DigitWidth = 35;
    static constexpr int DigitHeight = 50;
    static constexpr unsigned Blank = 10;

    explicit TLEDDigit(QWidget* parent = nullptr);

    // 0-9, or anything else for the blank digit.
    void SetDigit(unsigned digit);
    uint8_t Segments() const { return FSegments; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint8_t FSegments = 0;
};
