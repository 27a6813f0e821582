// The mix envelope editor: its drags on the plane, X before Y and clamped at the edges; the rate
// scroll bars, whose refresh moves the bar and its caption but stores nothing, so that a stored
// rate beyond the bar's 99 stays as the instrument has it; a few pixels of the plane.

#include "EnvelopeFixture.h"

#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "panels/MixEnvelope.h"
#include "tests/support/WidgetTestSupport.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Points at X -30..40, Y -20..63: cells 0 (64, 64), 1 (34, 74), 2 (84, 44), 3 (104, 94),
// 4 (0, 127); rates 10, 20, 30, 40, 50.
TVSProgram Shaped() {
    TVSProgram program;
    program.MixEnvelope.X = {0, -30, 20, 40, -64};
    program.MixEnvelope.Y = {0, 10, -20, 30, 63};
    program.MixEnvelope.Rate = {10, 20, 30, 40, 50};
    return program;
}

class MixEnvelopeDrag : public TEnvelopeTest,
                        public ::testing::WithParamInterface<TEnvelopeDrag> {};

TEST_P(MixEnvelopeDrag, StoresAndSendsWhatTheStepsChange) {
    ExpectDrag(TMainForm::MixEnvelopeRow, Shaped(), GetParam());
}

const QPoint Middle{8, 8};
const TEnvelopeDrag Drags[] = {
    {"Point2DiagonallyXFirst", 2, Middle, {{3, 4}}, {{49, 23}, {54, -16}}, {87, 48}},
    {"Point1PastTheLeftEdgeAndBack",
     1,
     Middle,
     {{-40, 0}, {-5, 0}, {2, 0}},
     {{48, -64}, {48, -62}},
     {2, 74}},
    {"Point3PastTheBottomEdge", 3, Middle, {{0, 40}, {0, 3}}, {{55, 63}}, {104, 127}},
    {"Point4InTheCorner", 4, Middle, {{-5, 5}, {-1, 0}}, {}, {0, 127}},
    {"Point0Right", 0, Middle, {{10, 0}}, {{47, 10}}, {74, 64}},
    {"Point0PastTheTopRightCorner", 0, Middle, {{100, -100}}, {{47, 63}, {52, -64}}, {127, 0}},
};

INSTANTIATE_TEST_SUITE_P(EveryPoint, MixEnvelopeDrag, ::testing::ValuesIn(Drags),
                         [](const auto& info) { return std::string(info.param.Name); });

class MixEnvelope : public TEnvelopeTest {
protected:
    TMixEnvelopePanel& Panel() const { return *static_cast<TMixEnvelopePanel*>(FPanel); }
    void ExpectRate(std::size_t k, int bar, int32_t field) {
        EXPECT_EQ(Panel().Rate[k]->value(), bar) << "rate bar " << k;
        EXPECT_EQ(Panel().RateCaption[k]->Caption(), QString::number(bar)) << "rate caption " << k;
        EXPECT_EQ(VS->FEditBuffer.MixEnvelope.Rate[k], field) << "rate field " << k;
    }
};

TEST_F(MixEnvelope, TheRateBarsStoreAndSendTheUsersSteps) {
    ASSERT_TRUE(OpenOn(TMainForm::MixEnvelopeRow, Shaped()));
    for (std::size_t k = 0; k < 5; ++k)
        ExpectRate(k, int(10 * (k + 1)), int(10 * (k + 1)));
    Activate(*Form); // the keys go to the focused bar of the active window
    QScrollBar& bar = *Panel().Rate[4];
    // The arrow at the bar's right end, then the keys (a click gives the bar the focus).
    QTest::mouseClick(&bar, Qt::LeftButton, {}, {bar.width() - 6, bar.height() / 2});
    Pump();
    ExpectRate(4, 51, 51);
    EXPECT_EQ(TakeParameters(), TSentParameters({Sent(46, 51)}));
    ASSERT_TRUE(bar.hasFocus());
    // As on a horizontal scroll bar of the instrument's editor: Page Down a page to the right,
    // Page Up one to the left, the arrow keys along the bar.
    const struct {
        Qt::Key Key;
        int Value;
    } keys[] = {{Qt::Key_PageDown, 61}, {Qt::Key_Left, 60}, {Qt::Key_Right, 61},
                {Qt::Key_PageUp, 51},   {Qt::Key_Up, 50},   {Qt::Key_Down, 51}};
    for (const auto& key : keys) {
        QTest::keyClick(&bar, key.Key);
        ExpectRate(4, key.Value, key.Value);
        EXPECT_EQ(TakeParameters(), TSentParameters({Sent(46, key.Value)})) << "key " << key.Key;
    }
}

TEST_F(MixEnvelope, AReceivedRateMovesItsBarAndStoresNothingBeyondIt) {
    ASSERT_TRUE(OpenOn(TMainForm::MixEnvelopeRow, Shaped()));
    TVSProgram received = Shaped();
    received.MixEnvelope.Rate[2] = 77;
    ReceiveField(received, 44);
    ExpectRate(2, 77, 77);
    EXPECT_EQ(TakeSent(), QStringList());

    // A dump carries rates in 7 bits: 120 stops the bar at 99 and stays 120 in the edit buffer.
    received.MixEnvelope.Rate[0] = 120;
    received.MixEnvelope.Rate[1] = 99;
    ReceiveProgram(received);
    ExpectRate(0, 99, 120);
    ExpectRate(1, 99, 99);
    EXPECT_EQ(TakeParameters(), TSentParameters());
    // With the bar at 99 already, a further refresh leaves the field as well.
    Form->BroadcastUpdateAll();
    ExpectRate(0, 99, 120);
    EXPECT_EQ(TakeSent(), QStringList());
    // Opened on such a program, the panel leaves it as it is, too.
    FPanel->parentWidget()->close();
    Pump();
    ASSERT_TRUE(OpenOn(TMainForm::MixEnvelopeRow, VS->FEditBuffer));
    ExpectRate(0, 99, 120);
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(MixEnvelope, DrawsThePlaneAxesPathAndGlyphs) {
    ASSERT_TRUE(OpenOn(TMainForm::MixEnvelopeRow, TVSProgram()));
    QImage image = Snapshot(Image());
    ASSERT_EQ(image.size(), QSize(144, 144));
    EXPECT_EQ(PixelAt(image, 3, 3), clBlack);
    EXPECT_EQ(PixelAt(image, 7, 7), clWhite);
    EXPECT_EQ(PixelAt(image, 136, 136), clWhite);
    EXPECT_EQ(PixelAt(image, 8, 8), TColor(0x301200));
    EXPECT_EQ(PixelAt(image, 135, 135), TColor(0x301200));
    // All five points stacked in the centre, point 0 on top.
    EXPECT_EQ(PixelAt(image, 71, 64), clWhite) << "the top of the disc";
    EXPECT_EQ(PixelAt(image, 68, 71), clBlack) << "the label 0";
    // The dotted axes through row and column 72.
    int dots = 0;
    for (int y = 12; y < 60; ++y)
        dots += PixelAt(image, 72, y) == clWhite;
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 60 - 12);
    EXPECT_EQ(FPanel->Shown(47), 0);

    // A received position redraws the whole plane.
    ReceiveProgram(Shaped());
    image = Snapshot(Image());
    EXPECT_EQ(PixelAt(image, 84 + 7, 44), clWhite) << "the top of point 2's disc";
    // The path from point 2 at (92, 52) to point 3 at (112, 102) passes (102, 77).
    int path = 0;
    for (int x = 101; x <= 103; ++x)
        path += PixelAt(image, x, 77) == clFace;
    EXPECT_GT(path, 0);
    EXPECT_EQ(FPanel->Shown(49), 20);
    EXPECT_EQ(FPanel->Shown(54), -20);
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

} // namespace
