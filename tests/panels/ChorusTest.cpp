// The chorus panel beyond the contract: the two rockers and their bits.

#include "tests/support/PanelFixture.h"

#include "controls/AbRockerSwitch.h"
#include "forms/CaptionLabel.h"
#include "panels/Chorus.h"

#include <QTest>

namespace {

using ChorusPanel = TPanelTest;

// The same two points serve both rockers. A press in the upper half can only switch a rocker on
// and one in the lower half can only switch it off, as the cases below show.
constexpr QPoint UpperHalf{15, 10};
constexpr QPoint LowerHalf{15, 50};

TEST_F(ChorusPanel, ARockerFlipsOnlyByTheLeftButtonOnTheHalfThatFlipsIt) {
    struct Case {
        const char* Name;
        int32_t Sides;
        bool Left; // the left rocker pressed, else the right
        Qt::MouseButton Button;
        QPoint At;
        int32_t Expected; // -1: nothing stored, nothing sent
    };
    // Bit 2 of the sides is the left rocker and bit 1 the right, and a click must change its own
    // bit alone: the right rocker switched on beside the left gives 2 | 1 = 3, and switched off
    // again leaves 2.
    const std::vector<Case> cases = {
        {"left on", 0, true, Qt::LeftButton, UpperHalf, 2},
        {"left off again", 2, true, Qt::LeftButton, LowerHalf, 0},
        {"right on beside the left", 2, false, Qt::LeftButton, UpperHalf, 3},
        {"right off, left stays", 3, false, Qt::LeftButton, LowerHalf, 2},
        {"right on alone", 0, false, Qt::LeftButton, UpperHalf, 1},
        {"lower half of an off rocker", 0, true, Qt::LeftButton, LowerHalf, -1},
        {"upper half of an on rocker", 2, true, Qt::LeftButton, UpperHalf, -1},
        {"right button", 0, true, Qt::RightButton, UpperHalf, -1},
        {"middle button", 0, false, Qt::MiddleButton, UpperHalf, -1},
    };
    auto* panel = Open<TChorusPanel>(TMainForm::ChorusRow);
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        VS->FEditBuffer.VoiceControl.ChorusSides = c.Sides;
        // The field was written straight into the buffer, so the rockers still show the previous
        // case until this call. "left off again" ends at 0 and the next case starts at 2; without
        // the refresh the left rocker would still be off there.
        panel->ParameterChanged(66, int16_t(0xFFFF));
        QTest::mouseClick(c.Left ? panel->Left : panel->Right, c.Button, {}, c.At);
        const TSentParameters sent = TakeParameters();
        if (c.Expected < 0) {
            EXPECT_EQ(VS->FEditBuffer.VoiceControl.ChorusSides, c.Sides);
            EXPECT_EQ(sent, TSentParameters());
        } else {
            EXPECT_EQ(VS->FEditBuffer.VoiceControl.ChorusSides, c.Expected);
            // The expected number is read back from the buffer after the click, so this checks
            // that the sent value agrees with the stored one, while the line above checks the
            // stored one itself.
            EXPECT_EQ(sent, TSentParameters({{66, VS->FEditBuffer.GetParameter(66)}}));
        }
        // Checked for refused clicks too: a rocker must not move on screen when nothing was
        // stored.
        EXPECT_EQ(panel->Left->Checked(), (VS->FEditBuffer.VoiceControl.ChorusSides & 2) != 0);
        EXPECT_EQ(panel->Right->Checked(), (VS->FEditBuffer.VoiceControl.ChorusSides & 1) != 0);
    }
}

TEST_F(ChorusPanel, ThePressIsTheUsersWhateverTheGuard) {
    auto* panel = Open<TChorusPanel>(TMainForm::ChorusRow);
    ASSERT_TRUE(panel);
    // Even with this flag cleared the click has to store and send.
    panel->FSendChanges = false;
    QTest::mouseClick(panel->Right, Qt::LeftButton, {}, UpperHalf);
    EXPECT_EQ(VS->FEditBuffer.VoiceControl.ChorusSides, 1);
    EXPECT_EQ(TakeParameters(), TSentParameters({{66, VS->FEditBuffer.GetParameter(66)}}));
}

TEST_F(ChorusPanel, ReceivedSidesSetBothRockersAndSendNothing) {
    auto* panel = Open<TChorusPanel>(TMainForm::ChorusRow);
    ASSERT_TRUE(panel);
    for (int sides = 0; sides < 4; ++sides) {
        // Starting from a copy of the current buffer leaves the sides as the only difference.
        TVSProgram received = VS->FEditBuffer;
        received.VoiceControl.ChorusSides = sides;
        ReceiveField(received, 66);
        EXPECT_EQ(panel->Left->Checked(), (sides & 2) != 0) << sides;
        EXPECT_EQ(panel->Right->Checked(), (sides & 1) != 0) << sides;
    }
    // One check after the loop covers all four receptions, since nothing is taken in between.
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(ChorusPanel, CaptionsOfRateAndDepth) {
    // Both fields are set before the panel opens, so the captions must come right from opening
    // alone.
    VS->FEditBuffer.VoiceControl.ChorusRate = 99;
    VS->FEditBuffer.VoiceControl.ChorusDepth = 120;
    auto* panel = Open<TChorusPanel>(TMainForm::ChorusRow);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->RateDisplay->Caption(), "Rate: 99");
    // The caption is centred on x 132 whatever its width: a width of 51 puts the left edge at 132
    // - 25 = 107.
    EXPECT_EQ(panel->RateDisplay->x(), 82 + 50 - panel->RateDisplay->width() / 2);
    EXPECT_EQ(panel->DepthDisplay->Caption(), "Depth: 120") << "from the field, not the dial";
    EXPECT_EQ(panel->Label9->Caption(), "Left");
    EXPECT_EQ(panel->Label2->Caption(), "Right");
}

} // namespace
