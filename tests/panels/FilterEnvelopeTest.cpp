// The filter envelope editor: each point dragged in each direction and past each limit through the
// mouse on its image, with what reaches the driver and where the hidden cursor is held; the draw
// order where cells overlap; a few pixels of the drawn envelope.

#include "EnvelopeFixture.h"

#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "panels/FilterEnvelope.h"
#include "tests/support/WidgetTestSupport.h"

namespace {

// R1 10, R2 20, R3 30, R4 40, R4A 45; L0 10, L1 90, L2 50, L3 60, L4 20: the points' cells at
// 0 (0, 89), 1 (10, 9), 2 (30, 49), 3 (60, 39), 4 (150, 79) and 4A (155, 79), under point 4.
TVSProgram Shaped() {
    TVSProgram program;
    program.FilterEnvelope.Rate = {10, 20, 30, 40, 45};
    program.FilterEnvelope.Level = {10, 90, 50, 60, 20};
    return program;
}

class FilterEnvelopeDrag : public TEnvelopeTest,
                           public ::testing::WithParamInterface<TEnvelopeDrag> {};

TEST_P(FilterEnvelopeDrag, StoresAndSendsWhatTheStepsChange) {
    ExpectDrag(TMainForm::FilterEnvelopeRow, Shaped(), GetParam());
}

const QPoint Middle{8, 8};
const TEnvelopeDrag Drags[] = {
    {"Point1Right", 1, Middle, {{5, 0}}, {{30, 15}}, {15, 9}},
    {"Point1Up", 1, Middle, {{0, -3}}, {{36, 93}}, {10, 6}},
    {"Point1DiagonallyLevelFirst", 1, Middle, {{2, -2}}, {{36, 92}, {30, 12}}, {12, 7}},
    {"Point1PastRate99AndBack",
     1,
     Middle,
     {{95, 0}, {10, 0}, {-1, 0}},
     {{30, 99}, {30, 98}},
     {98, 9}},
    {"Point1PastLevel99", 1, Middle, {{0, -20}, {0, -5}}, {{36, 99}}, {10, 0}},
    {"Point2LeftPastPoint1", 2, Middle, {{-30, 0}, {-4, 0}}, {{31, 0}}, {10, 49}},
    {"Point0Sideways", 0, Middle, {{7, 0}, {-3, 0}}, {}, {0, 89}},
    {"Point0DownPastLevel0", 0, Middle, {{0, 20}}, {{35, 0}}, {0, 99}},
    {"Point3Diagonally", 3, Middle, {{-4, 6}}, {{38, 54}, {32, 26}}, {56, 45}},
    {"Point4Diagonally", 4, Middle, {{3, -3}}, {{39, 23}, {33, 43}}, {153, 76}},
    {"Point4LeftPastTheSustain", 4, Middle, {{-45, 0}}, {{33, 0}}, {110, 79}},
    {"Point4AUpAndDown", 5, {14, 8}, {{0, -10}, {0, 10}}, {}, {155, 79}},
    {"Point4ARight", 5, {14, 8}, {{4, 1}}, {{34, 49}}, {159, 79}},
    {"Point4ALeftPastTheSustain", 5, {14, 8}, {{-60, 0}}, {{34, 0}}, {110, 79}},
};

INSTANTIATE_TEST_SUITE_P(EveryPoint, FilterEnvelopeDrag, ::testing::ValuesIn(Drags),
                         [](const auto& info) { return std::string(info.param.Name); });

using FilterEnvelope = TEnvelopeTest;

TEST_F(FilterEnvelope, AStepThatChangesNothingSendsAndDrawsNothing) {
    ASSERT_TRUE(OpenOn(TMainForm::FilterEnvelopeRow, Shaped()));
    Press(Centre(0));
    const qint64 drawn = Image().Picture().cacheKey();
    MoveBy({6, 0}); // point 0 has no rate
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(Image().Picture().cacheKey(), drawn);
    MoveBy({0, -1});
    EXPECT_EQ(TakeParameters(), TSentParameters({Sent(35, 11)}));
    EXPECT_NE(Image().Picture().cacheKey(), drawn);
    Release();
}

TEST_F(FilterEnvelope, APressGrabsThePointOnTopWhichStaysOnTop) {
    // Points 0 and 1 side by side, their cells overlapping in columns 4-15; 2 and 3 under 1.
    TVSProgram program;
    program.FilterEnvelope.Rate = {4, 0, 0, 0, 0};
    ASSERT_TRUE(OpenOn(TMainForm::FilterEnvelopeRow, program));
    // Column 12 of row 106 is white in the glyph of point 0 and black in that of point 1.
    const QPoint probe(12, 106);
    EXPECT_EQ(PixelAt(Snapshot(Image()), probe.x(), probe.y()), clWhite) << "point 0 on top";

    Press({10, 107}); // in both cells
    EXPECT_EQ(FPanel->DraggedPoint(), 0);
    Release();
    Press({17, 107}); // in point 1's cell alone
    EXPECT_EQ(FPanel->DraggedPoint(), 1);
    EXPECT_EQ(FPanel->DrawOrder(), (std::vector<int>{5, 4, 3, 2, 0, 1}));
    EXPECT_EQ(PixelAt(Snapshot(Image()), probe.x(), probe.y()), clBlack) << "point 1 on top";
    Release();
    EXPECT_EQ(PixelAt(Snapshot(Image()), probe.x(), probe.y()), clBlack) << "after the release";

    Press({10, 107}); // in both cells again: point 1 now
    EXPECT_EQ(FPanel->DraggedPoint(), 1);
    MoveBy({3, 0});
    Release();
    EXPECT_EQ(TakeParameters(), TSentParameters({Sent(30, 7)}));
}

TEST_F(FilterEnvelope, DrawsTheFramePathAndGlyphs) {
    ASSERT_TRUE(OpenOn(TMainForm::FilterEnvelopeRow, TVSProgram()));
    QImage image = Snapshot(Image());
    ASSERT_EQ(image.size(), QSize(463, 116));
    EXPECT_EQ(PixelAt(image, 3, 3), clBlack);
    EXPECT_EQ(PixelAt(image, 7, 7), clWhite);
    EXPECT_EQ(PixelAt(image, 455, 108), clWhite);
    EXPECT_EQ(PixelAt(image, 8, 8), TColor(0x301200));
    EXPECT_EQ(PixelAt(image, 454, 107), TColor(0x301200));
    // Points 0 to 3 stacked at (0, 99), 0 on top; 4 and 4A at (50, 99); the path between them.
    EXPECT_EQ(PixelAt(image, 7, 99), clWhite) << "the top of point 0's disc";
    EXPECT_EQ(PixelAt(image, 4, 106), clBlack) << "the label 0";
    EXPECT_EQ(PixelAt(image, 30, 107), clFace);
    EXPECT_EQ(PixelAt(image, 57, 99), clWhite) << "the top of point 4's disc";
    EXPECT_EQ(PixelAt(image, 58, 92), TColor(0x301200)) << "no release with rates 0";
    for (const char* caption : {"R1", "R2", "R3", "R4", "R4A", "L0", "L1", "L2", "L3", "L4"})
        EXPECT_EQ(FPanel->findChild<TCaptionLabel*>(caption)->Caption(), "0") << caption;

    // A received change redraws: the sustain at L3 60 ends at (50, 39), point 3 moves up.
    ReceiveField(Shaped(), 38);
    image = Snapshot(Image());
    EXPECT_EQ(PixelAt(image, 58, 47), clFace) << "the end of the sustain";
    EXPECT_EQ(PixelAt(image, 40, 47), clFace) << "the sustain";
    EXPECT_EQ(PixelAt(image, 7, 39), clWhite) << "the top of point 3's disc";
    EXPECT_EQ(FPanel->findChild<TCaptionLabel*>("L3")->Caption(), "60");
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(FilterEnvelope, DrawsBothReleasesTowardLevel4) {
    TVSProgram program = Shaped();
    program.FilterEnvelope.Rate[4] = 0; // 4A straight up from (110, 39) to level 20 at y 79
    ASSERT_TRUE(OpenOn(TMainForm::FilterEnvelopeRow, program));
    const QImage image = Snapshot(Image());
    const int x = 110 + 8;
    // The dotted line runs down from the sustain's end to y 99 whatever the releases do; its
    // pixels alternate with the plane's colour.
    int dots = 0;
    for (int y = 39 + 8; y <= 99 + 8; ++y)
        dots += PixelAt(image, x, y) == clFace;
    EXPECT_GT(dots, 20);
    EXPECT_LT(dots, 99 - 39);
    // The solid release with R4 40 from (110, 39) to (150, 79): its first vertex after a tenth.
    const std::vector<QPoint> curve = ReleaseCurve(110, 60, 20, 40);
    EXPECT_EQ(curve.front(), QPoint(114, 52));
    EXPECT_EQ(PixelAt(image, 114 + 8, 52 + 8), clFace);
}

} // namespace
