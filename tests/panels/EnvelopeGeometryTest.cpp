// The envelope editors' pure geometry: the glyph strip built from its words, the hit test over the
// draw order, and the release curve, whose float steps decide pixels: the vertex lists worked out
// for the instrument's editor, and a sweep of every rate against a second formulation that rounds
// in integer arithmetic instead of on the floating-point unit.

#include "panels/EnvelopeGeometry.h"
#include "panels/EnvelopeGlyphs.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

namespace {

using TVertices = std::vector<QPoint>;

// The columns of the disc in each row of a 16 x 16 cell.
constexpr std::array<std::pair<int, int>, 16> DiscRows = {{{5, 10},
                                                           {3, 12},
                                                           {2, 13},
                                                           {1, 14},
                                                           {1, 14},
                                                           {0, 15},
                                                           {0, 15},
                                                           {0, 15},
                                                           {0, 15},
                                                           {0, 15},
                                                           {0, 15},
                                                           {1, 14},
                                                           {1, 14},
                                                           {2, 13},
                                                           {3, 12},
                                                           {5, 10}}};

bool InDisc(int x, int y) {
    return x >= DiscRows[std::size_t(y)].first && x <= DiscRows[std::size_t(y)].second;
}

bool White(const QImage& strip, int x, int y) {
    return strip.pixel(x, y) == qRgb(255, 255, 255);
}

TEST(EnvelopeGlyphStrip, IsAMaskAndSixDiscsWithBlackLabels) {
    const QImage& strip = EnvelopeGlyphStrip();
    ASSERT_EQ(strip.size(), QSize(112, 16));
    ASSERT_EQ(strip.format(), QImage::Format_Mono);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(White(strip, x, y), !InDisc(x, y)) << "mask pixel " << x << ", " << y;
    for (int cell = 1; cell <= 6; ++cell) {
        int label = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool white = White(strip, 16 * cell + x, y);
                if (!InDisc(x, y))
                    EXPECT_FALSE(white) << "cell " << cell << " corner " << x << ", " << y;
                else if (!white)
                    ++label;
            }
        EXPECT_GT(label, 10) << "cell " << cell << " carries a label";
    }
    // The label "4A" across row 9: 8103.
    const std::array<bool, 16> row9 = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(White(strip, 96 + x, 9), row9[std::size_t(x)]) << "4A row 9, column " << x;
}

TEST(EnvelopeHitTest, FindsTheTopmostCellAndRaisesItsPoint) {
    // Points 0 and 1 overlap at (20, 20); point 2 lies apart.
    const std::vector<QRect> cells = {{10, 10, 16, 16}, {18, 18, 16, 16}, {60, 10, 16, 16}};
    std::vector<int> order = {2, 1, 0};
    struct TCase {
        QPoint At;
        int Place;
    };
    for (const TCase& c : std::vector<TCase>{{{20, 20}, 2},
                                             {{10, 10}, 2}, // a corner of the cell
                                             {{25, 25}, 2}, // its last pixel
                                             {{26, 26}, 1}, // point 1 only
                                             {{33, 33}, 1},
                                             {{34, 34}, -1}, // past point 1
                                             {{75, 25}, 0},
                                             {{9, 10}, -1}}) {
        EXPECT_EQ(HitPlace(order, cells, c.At), c.Place) << "at (" << c.At.x() << ", " << c.At.y();
    }
    RaiseToTop(order, 1); // point 1 grabbed
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(HitPlace(order, cells, {20, 20}), 2) << "point 1 is on top now";
    EXPECT_EQ(order[2], 1);
    RaiseToTop(order, 0);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(ReleaseCurve, GivesTheWorkedVertexLists) {
    // From level 99 to level 0 after a sustain that ends at x 50.
    EXPECT_EQ(ReleaseCurve(50, 99, 0, 1), (TVertices{{50, 33},
                                                     {50, 55},
                                                     {50, 70},
                                                     {50, 80},
                                                     {50, 86},
                                                     {50, 90},
                                                     {50, 93},
                                                     {50, 95},
                                                     {50, 96},
                                                     {50, 97},
                                                     {51, 98}}));
    EXPECT_EQ(ReleaseCurve(50, 99, 0, 2), (TVertices{{50, 33},
                                                     {50, 55},
                                                     {50, 70},
                                                     {50, 80},
                                                     {51, 86},
                                                     {51, 90},
                                                     {51, 93},
                                                     {51, 95},
                                                     {51, 96},
                                                     {52, 97}}));
    // A rate of 0 goes straight up or down to the target.
    EXPECT_EQ(ReleaseCurve(80, 50, 80, 0), (TVertices{{80, 19}}));
    EXPECT_EQ(ReleaseCurve(50, 99, 0, 0), (TVertices{{50, 99}}));
}

// The second formulation: every value in units of 2^-70 in a 128-bit integer, with the rounding
// to the extended format's 64 significant bits and to the float's 24 done by hand.
using TExact = unsigned __int128;
constexpr int Fraction = 70;

TExact RoundToBits(TExact value, int bits) {
    const auto high = uint64_t(value >> 64);
    const int length = high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(uint64_t(value));
    if (length <= bits)
        return value;
    const int drop = length - bits;
    const TExact unit = TExact(1) << drop;
    const TExact rest = value & (unit - 1);
    TExact kept = value - rest;
    const TExact half = unit >> 1;
    if (rest > half || (rest == half && ((kept >> drop) & 1)))
        kept += unit;
    return kept;
}

// 0.1 in the extended format: 64 significant bits, the last of weight 2^-67.
TExact ExtendedTenth() {
    const TExact twoTo67 = TExact(1) << 67;
    TExact significand = twoTo67 / 10;
    if (twoTo67 % 10 * 2 > 10)
        ++significand;
    return significand << (Fraction - 67);
}

TVertices ExactCurve(int x0, int startLevel, int targetLevel, int rate) {
    const int target = 99 - targetLevel;
    if (rate == 0)
        return {{x0, target}};
    const TExact tenth = ExtendedTenth();
    TExact fx = TExact(x0) << Fraction;
    const TExact end = TExact(x0 + rate) << Fraction;
    int y = 99 - startLevel;
    TVertices vertices;
    while (fx < end) {
        const TExact step = RoundToBits(TExact(rate) * tenth, 64);
        fx = RoundToBits(RoundToBits(fx + step, 64), 24);
        if (fx > end)
            fx = end;
        // A third of the remaining distance to the nearest pixel; a third is never a half.
        const int distance = target - y;
        y += distance >= 0 ? (distance + 1) / 3 : -((1 - distance) / 3);
        vertices.push_back({int(fx >> Fraction), y});
    }
    return vertices;
}

TEST(ReleaseCurve, AgreesWithTheIntegerFormulationForEveryRateAndStart) {
    struct TLevels {
        int Start;
        int Target;
    };
    const TLevels levels[] = {{99, 0}, {0, 99}, {50, 80}, {37, 37}, {0, 0}, {99, 98}};
    int curves = 0, eleven = 0;
    for (int x0 = 50; x0 <= 3 * 99 + 50; ++x0)
        for (int rate = 0; rate <= 127; ++rate) // a dump carries rates in 7 bits
            for (const TLevels& level : levels) {
                const TVertices curve = ReleaseCurve(x0, level.Start, level.Target, rate);
                ASSERT_EQ(curve, ExactCurve(x0, level.Start, level.Target, rate))
                    << "x0 " << x0 << ", rate " << rate << ", levels " << level.Start << " to "
                    << level.Target;
                ASSERT_EQ(curve.back().x(), x0 + rate) << "x0 " << x0 << ", rate " << rate;
                if (rate > 0) {
                    ASSERT_TRUE(curve.size() == 10 || curve.size() == 11)
                        << "x0 " << x0 << ", rate " << rate << ": " << curve.size();
                    eleven += curve.size() == 11;
                }
                ++curves;
            }
    EXPECT_GT(eleven, 0) << "some tenth steps fall short of the end";
    EXPECT_LT(eleven, curves) << "and some reach it";
}

} // namespace
