// The filter panel beyond the contract: captions from the field, design texts and centring.

#include "tests/support/PanelFixture.h"

#include "controls/AbDial.h"
#include "forms/CaptionLabel.h"
#include "panels/Filter.h"

#include <QTest>

namespace {

using FilterPanel = TPanelTest;

// The fields are set before the panel opens, so the captions come from opening alone, with no
// change reported to it. With all three at 99 each caption is the design text itself, and its
// centring can be checked on the label's own width.
TEST_F(FilterPanel, DesignTextsStandCentredUnderTheirDials) {
    VS->FEditBuffer.Filter = {99, 99, 99};
    auto* panel = Open<TFilterPanel>(TMainForm::FilterRow);
    ASSERT_TRUE(panel);
    const std::vector<std::pair<TCaptionLabel*, QString>> captions = {
        {panel->CutoffDisplay, "Cutoff: 99"},
        {panel->ResonanceDisplay, "Resonance: 99"},
        {panel->EnvAmountDisplay, "Env Amount: 99"}};
    // The dials stand 110 apart, and 50 more gives each one's centre line: 58, 168 and 278.
    const std::vector<int> dialLefts = {8, 118, 228};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        TCaptionLabel* label = captions[i].first;
        EXPECT_EQ(label->Caption(), captions[i].second);
        // The widths of this machine's font, halved each on its own.
        EXPECT_EQ(label->x(), dialLefts[i] + 50 - label->width() / 2) << i;
        EXPECT_EQ(label->y(), 92);
    }
}

TEST_F(FilterPanel, CaptionsShowTheFieldAndKeepTheirLeftEdge) {
    VS->FEditBuffer.Filter = {0, 99, 99};
    auto* panel = Open<TFilterPanel>(TMainForm::FilterRow);
    ASSERT_TRUE(panel);
    // Centred for the design text, then rebuilt for 0.
    const int left =
        panel->Cutoff->x() + 50 - QFontMetrics(panel->font()).horizontalAdvance("Cutoff: 99") / 2;
    EXPECT_EQ(panel->CutoffDisplay->Caption(), "Cutoff: 0");
    EXPECT_EQ(panel->CutoffDisplay->x(), left);

    struct Case {
        int32_t Field;
        int Dial;
        const char* Caption;
    };
    // Beyond 0 to 99 the dial stops at its end while the caption still shows the field: 120 gives
    // the dial 99 and the text 120, -3 gives the dial 0 and the text -3.
    for (const Case& c : std::vector<Case>{{120, 99, "Cutoff: 120"},
                                           {-3, 0, "Cutoff: -3"},
                                           {127, 99, "Cutoff: 127"},
                                           {42, 42, "Cutoff: 42"}}) {
        VS->FEditBuffer.Filter.Cutoff = c.Field;
        // The field is written straight into the edit buffer, and this call makes the panel read
        // it. The second argument is -1, which matches none of the expected captions, so the text
        // has to come from the field.
        panel->ParameterChanged(12, int16_t(0xFFFF));
        EXPECT_EQ(panel->Cutoff->Digit(), c.Dial) << c.Field;
        EXPECT_EQ(panel->CutoffDisplay->Caption(), c.Caption);
        EXPECT_EQ(VS->FEditBuffer.Filter.Cutoff, c.Field) << "the field is left as it is";
        EXPECT_EQ(panel->CutoffDisplay->x(), left);
    }
    EXPECT_EQ(TakeSent(), QStringList());

    // A turn of the dial stores the dial's value.
    VS->FEditBuffer.Filter.Cutoff = 120;
    panel->ParameterChanged(12, int16_t(0xFFFF));
    // The dial stands at 99 for the field's 120, so one step down stores 98, not 119.
    Key(*panel->Cutoff, Qt::Key_Down);
    EXPECT_EQ(VS->FEditBuffer.Filter.Cutoff, 98);
    EXPECT_EQ(panel->CutoffDisplay->Caption(), "Cutoff: 98");
    EXPECT_EQ(TakeParameters(), TSentParameters({{12, VS->FEditBuffer.GetParameter(12)}}));
}

TEST_F(FilterPanel, KeysOfTheValueDial) {
    auto* panel = Open<TFilterPanel>(TMainForm::FilterRow);
    ASSERT_TRUE(panel);
    struct Case {
        Qt::Key Key;
        int32_t Expected;
    };
    VS->FEditBuffer.Filter.Resonance = 50;
    panel->ParameterChanged(13, 0);
    // The steps add up from 50: ten for a page key, one for an arrow, while End and Home go
    // straight to 99 and 0.
    for (const Case& c : std::vector<Case>{{Qt::Key_PageUp, 60},
                                           {Qt::Key_Right, 61},
                                           {Qt::Key_PageDown, 51},
                                           {Qt::Key_End, 99},
                                           {Qt::Key_Home, 0}}) {
        Key(*panel->Resonance, c.Key);
        EXPECT_EQ(VS->FEditBuffer.Filter.Resonance, c.Expected);
    }
    Key(*panel->Resonance, Qt::Key_Down); // at the end: nothing changes, nothing is sent
    EXPECT_EQ(TakeParameters().size(), 5u);
}

} // namespace
