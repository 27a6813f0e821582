// The LFO group panel beyond the contract: shape captions, the shape dials' keys, the two rows.

#include "tests/support/PanelFixture.h"

#include "controls/AbDial.h"
#include "forms/CaptionLabel.h"
#include "panels/LFOGroup.h"

#include <QTest>

namespace {

using LFOGroupPanel = TPanelTest;

// The blank at the end belongs to the caption and tells it from the design text, which has none. A
// number outside 0 to 4 gives no caption at all rather than an empty one, so a caller can keep the
// text it already shows.
TEST(LFOShapeCaption, FiveShapesEachWithItsBlank) {
    const std::vector<std::pair<int32_t, std::optional<QString>>> table = {
        {0, "Shape: triangle "}, {1, "Shape: square "}, {2, "Shape: sawtooth "},
        {3, "Shape: ramp "},     {4, "Shape: random "}, {5, std::nullopt},
        {7, std::nullopt},       {-1, std::nullopt},    {INT32_MIN, std::nullopt}};
    for (const auto& [shape, caption] : table)
        EXPECT_EQ(LFOShapeCaption(shape), caption) << shape;
}

TEST_F(LFOGroupPanel, ShapeDialsStepByOneAndNameTheShape) {
    auto* panel = Open<TLFOGroupPanel>(TMainForm::LFOGroupRow);
    ASSERT_TRUE(panel);
    // At opening both shapes are 0: no handler ran, the design text has no blank.
    EXPECT_EQ(panel->Shape1Display->Caption(), "Shape: triangle");
    // The label is centred on the dial, whose left edge is at 164 and whose half width is 30: a
    // label 80 wide would start at 194 - 40 = 154.
    EXPECT_EQ(panel->Shape1Display->x(), 164 + 30 - panel->Shape1Display->width() / 2);
    struct Case {
        Qt::Key Key;
        int32_t Shape;
        const char* Caption;
    };
    // The cases build on each other: the one dial goes 0, 1, 2, 3, 4, 3, 0, so their order
    // matters. The page keys move by one shape, just like the arrow key.
    for (const Case& c : std::vector<Case>{{Qt::Key_Up, 1, "Shape: square "},
                                           {Qt::Key_PageUp, 2, "Shape: sawtooth "},
                                           {Qt::Key_PageUp, 3, "Shape: ramp "},
                                           {Qt::Key_End, 4, "Shape: random "},
                                           {Qt::Key_PageDown, 3, "Shape: ramp "},
                                           {Qt::Key_Home, 0, "Shape: triangle "}}) {
        Key(*panel->Shape2, c.Key);
        EXPECT_EQ(VS->FEditBuffer.LFOGroup.Shape[1], c.Shape);
        EXPECT_EQ(panel->Shape2Display->Caption(), c.Caption);
        // Exactly one message per key; a second one, say from the caption's refresh, would fail
        // here.
        EXPECT_EQ(TakeParameters(), TSentParameters({{16, VS->FEditBuffer.GetParameter(16)}}));
    }
    EXPECT_EQ(VS->FEditBuffer.LFOGroup.Shape[0], 0) << "the other LFO is untouched";
}

TEST_F(LFOGroupPanel, AShapeWithoutANameLeavesTheCaption) {
    auto* panel = Open<TLFOGroupPanel>(TMainForm::LFOGroupRow);
    ASSERT_TRUE(panel);
    VS->FEditBuffer.LFOGroup.Shape[0] = 2;
    // The second argument is 0 while sawtooth, shape 2, is expected: the panel has to read the
    // edit buffer, not the argument.
    panel->ParameterChanged(15, 0);
    ASSERT_EQ(panel->Shape1Display->Caption(), "Shape: sawtooth ");
    for (int32_t shape : {5, 7, -1}) {
        VS->FEditBuffer.LFOGroup.Shape[0] = shape;
        panel->ParameterChanged(15, 0);
        // The dial stops at its nearest end, 4 for 5 and 7, 0 for -1, but the caption goes by the
        // stored number. Taken from the dial, it would turn to "random " for 5.
        EXPECT_EQ(panel->Shape1->Digit(), shape < 0 ? 0 : 4) << shape;
        EXPECT_EQ(panel->Shape1Display->Caption(), "Shape: sawtooth ") << shape;
    }
    VS->FEditBuffer.LFOGroup.Rate[1] = 110;
    panel->ParameterChanged(18, 0);
    // A rate differs from a shape here: the dial stops at 99 while the caption still shows the
    // stored 110.
    EXPECT_EQ(panel->Rate2->Digit(), 99);
    EXPECT_EQ(panel->Rate2Display->Caption(), "Rate: 110");
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(LFOGroupPanel, TheSecondRowIsTheFirstMovedDown) {
    auto* panel = Open<TLFOGroupPanel>(TMainForm::LFOGroupRow);
    ASSERT_TRUE(panel);
    const std::vector<std::pair<QString, QString>> pairs = {{"Rate1", "Rate2"},
                                                            {"Shape1", "Shape2"},
                                                            {"Rate1Display", "Rate2Display"},
                                                            {"Shape1Display", "Shape2Display"},
                                                            {"Image9", "Image10"},
                                                            {"Image5", "Image1"},
                                                            {"Image6", "Image2"},
                                                            {"Image7", "Image3"},
                                                            {"Image8", "Image4"},
                                                            {"StaticText2", "StaticText1"}};
    for (const auto& [first, second] : pairs) {
        const QWidget* a = panel->findChild<QWidget*>(first);
        const QWidget* b = panel->findChild<QWidget*>(second);
        ASSERT_TRUE(a && b) << first.toStdString();
        // Position and size both count: Rate1 at (36, 8), 100 x 83, puts Rate2 at (36, 118) with
        // the same size.
        EXPECT_EQ(b->geometry(), a->geometry().translated(0, 110)) << first.toStdString();
    }
    // The pairs only fix the rows relative to each other; these two rectangles pin the first row,
    // so that both cannot shift together unnoticed.
    EXPECT_EQ(panel->Rate1->geometry(), QRect(36, 8, 100, 83));
    EXPECT_EQ(panel->Shape1->geometry(), QRect(164, 21, 60, 52));
}

TEST(LFOShapeGlyph, WhiteWavesOnBlack) {
    for (int shape = 0; shape < 4; ++shape) {
        const QImage glyph = LFOShapeGlyph(shape).toImage();
        EXPECT_EQ(glyph.size(), QSize(17, 9));
        int white = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                white += glyph.pixelColor(x, y) == Qt::white;
        EXPECT_GT(white, 10) << shape;
        // The corner must stay background, so a glyph filled with white cannot pass on its count
        // alone.
        EXPECT_EQ(glyph.pixelColor(0, 0), Qt::black) << shape;
    }
}

} // namespace
