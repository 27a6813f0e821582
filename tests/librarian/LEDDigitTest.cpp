// The seven-segment digit: the segments of each digit, and their shapes inside the digit.

#include "librarian/LEDDigit.h"

#include <gtest/gtest.h>

namespace {

TEST(SevenSegments, TheSegmentsOfEachDigit) {
    // a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle
    const auto segments = [](const char* lit) {
        uint8_t bits = 0;
        for (const char* s = lit; *s; ++s)
            bits |= uint8_t(1 << (*s - 'a'));
        return bits;
    };
    const char* const digits[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (unsigned d = 0; d < 10; ++d)
        EXPECT_EQ(SevenSegments(d), segments(digits[d])) << d;
    for (unsigned blank : {10u, 99u, 255u, 0xFFFFFFFFu})
        EXPECT_EQ(SevenSegments(blank), 0) << blank;
}

TEST(SevenSegments, TheShapesLieInsideTheDigitAndApart) {
    const QSizeF size(TLEDDigit::DigitWidth, TLEDDigit::DigitHeight);
    const std::array<QPolygonF, 7> shapes = SegmentShapes(size);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        EXPECT_TRUE(QRectF(QPointF(1, 1), size - QSizeF(2, 2)).contains(shapes[s].boundingRect()))
            << "segment " << char('a' + s);
        for (std::size_t t = s + 1; t < shapes.size(); ++t)
            EXPECT_TRUE(shapes[s].intersected(shapes[t]).boundingRect().isEmpty())
                << char('a' + s) << " and " << char('a' + t) << " overlap";
    }
}

} // namespace
