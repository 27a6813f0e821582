// The amplifier envelope editor: its drags, above all points 4 and 4A, which have no level and
// stay on the bottom line; the releases toward level 0 and their rate of 0; nine captions.

#include "EnvelopeFixture.h"

#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "panels/AmplifierEnvelope.h"
#include "tests/support/WidgetTestSupport.h"

namespace {

// R1 10, R2 20, R3 30, R4 40, R4A 45; L0 10, L1 90, L2 50, L3 60: the points' cells at
// 0 (0, 89), 1 (10, 9), 2 (30, 49), 3 (60, 39), 4 (150, 99) and 4A (155, 99), under point 4.
TVSProgram Shaped() {
    TVSProgram program;
    program.AmplifierEnvelope.Rate = {10, 20, 30, 40, 45};
    program.AmplifierEnvelope.Level = {10, 90, 50, 60};
    return program;
}

class AmplifierEnvelopeDrag : public TEnvelopeTest,
                              public ::testing::WithParamInterface<TEnvelopeDrag> {};

TEST_P(AmplifierEnvelopeDrag, StoresAndSendsWhatTheStepsChange) {
    ExpectDrag(TMainForm::AmplifierEnvelopeRow, Shaped(), GetParam());
}

const QPoint Middle{8, 8};
const QPoint BesidePoint4{14, 8};
const TEnvelopeDrag Drags[] = {
    {"Point4UpAndDown", 4, Middle, {{0, -10}, {0, 5}, {0, 3}}, {}, {150, 99}},
    {"Point4Sideways", 4, Middle, {{5, 0}}, {{22, 45}}, {155, 99}},
    {"Point4ADiagonallyOnlyItsRate", 5, BesidePoint4, {{3, -8}}, {{23, 48}}, {158, 99}},
    {"Point4ALeft", 5, BesidePoint4, {{-2, 0}}, {{23, 43}}, {153, 99}},
    {"Point4APastTheSustain", 5, BesidePoint4, {{-50, -2}}, {{23, 0}}, {110, 99}},
    {"Point3DiagonallyLevelFirst", 3, Middle, {{-4, 6}}, {{27, 54}, {21, 26}}, {56, 45}},
    {"Point0PastLevel99", 0, Middle, {{0, -95}, {0, -3}}, {{24, 99}}, {0, 0}},
    {"Point1Right", 1, Middle, {{5, 0}}, {{19, 15}}, {15, 9}},
};

INSTANTIATE_TEST_SUITE_P(EveryPoint, AmplifierEnvelopeDrag, ::testing::ValuesIn(Drags),
                         [](const auto& info) { return std::string(info.param.Name); });

using AmplifierEnvelope = TEnvelopeTest;

// How many pixels of a column are in the path's colour.
int PathPixels(const QImage& image, int x, int from, int to) {
    int count = 0;
    for (int y = from; y <= to; ++y)
        count += PixelAt(image, x, y) == clFace;
    return count;
}

TEST_F(AmplifierEnvelope, OnTheInitialProgramRunsAlongTheTopAndStraightDown) {
    ASSERT_TRUE(OpenOn(TMainForm::AmplifierEnvelopeRow, TVSProgram()));
    const QImage image = Snapshot(Image());
    EXPECT_EQ(PixelAt(image, 7, 7), clWhite);
    EXPECT_EQ(PixelAt(image, 455, 108), clWhite);
    EXPECT_EQ(PixelAt(image, 30, 8), clFace) << "the path along the top";
    EXPECT_EQ(PixelAt(image, 7, 0), clWhite) << "point 0 in the top-left corner";
    EXPECT_EQ(PixelAt(image, 57, 99), clWhite) << "points 4 and 4A on the bottom line";
    // R4 0: a solid line down from the sustain's end over the dotted marker line.
    EXPECT_EQ(PathPixels(image, 58, 20, 98), 98 - 20 + 1);
    for (const char* caption : {"L0", "L1", "L2", "L3"})
        EXPECT_EQ(FPanel->findChild<TCaptionLabel*>(caption)->Caption(), "99") << caption;
    for (const char* caption : {"R1", "R2", "R3", "R4", "R4A"})
        EXPECT_EQ(FPanel->findChild<TCaptionLabel*>(caption)->Caption(), "0") << caption;
    EXPECT_EQ(FPanel->findChild<TCaptionLabel*>("L4"), nullptr) << "there is no level 4";
    EXPECT_EQ(FPanel->findChild<TCaptionLabel*>("Label10"), nullptr);
}

TEST_F(AmplifierEnvelope, ARelease4AOfRate0DrawsNothingOverTheMarkerLine) {
    TVSProgram program;
    program.AmplifierEnvelope.Rate[3] = 20; // R4 curves away; R4A stays 0
    ASSERT_TRUE(OpenOn(TMainForm::AmplifierEnvelopeRow, program));
    const QImage image = Snapshot(Image());
    const int dotted = PathPixels(image, 58, 20, 98);
    EXPECT_GT(dotted, 20) << "the dotted marker line";
    EXPECT_LT(dotted, 98 - 20 + 1) << "and no solid line over it";
    // The release with R4 20 from (50, 0) toward level 0 at (70, 99): its first vertex.
    EXPECT_EQ(ReleaseCurve(50, 99, 0, 20).front(), QPoint(52, 33));
    EXPECT_EQ(PixelAt(image, 52 + 8, 33 + 8), clFace);
}

} // namespace
