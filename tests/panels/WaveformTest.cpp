// The waveform panel: 32 program buttons in their grid, which do nothing when clicked.

#include "tests/support/PanelFixture.h"

#include "controls/KelvoButton.h"
#include "controls/Palette.h"
#include "panels/Waveform.h"

#include <QTest>

namespace {

using WaveformPanel = TPanelTest;

// Ten buttons to a row, rows 22 apart: button 27 is column 7 of row 2, and button 31 is column 1
// of row 3. Some positions and sizes are a pixel off an even pitch, so sample rectangles are
// written out instead of computed.
TEST(WaveformButtonPlace, TheGridsIrregularColumnsAndRows) {
    EXPECT_EQ(WaveformButtonPlace(0), QRect(7, 7, 20, 20));
    EXPECT_EQ(WaveformButtonPlace(2), QRect(51, 7, 21, 20));
    EXPECT_EQ(WaveformButtonPlace(9), QRect(207, 7, 21, 20));
    EXPECT_EQ(WaveformButtonPlace(14), QRect(96, 29, 20, 20));
    EXPECT_EQ(WaveformButtonPlace(27), QRect(163, 51, 20, 21));
    EXPECT_EQ(WaveformButtonPlace(31), QRect(29, 73, 20, 21));
}

TEST_F(WaveformPanel, ThirtyTwoFlatButtonsThatDoNothing) {
    auto* panel = Open<TWaveformPanel>(TMainForm::WaveformRow);
    ASSERT_TRUE(panel);
    for (int n = 0; n < TWaveformPanel::ButtonCount; ++n) {
        TKelvoButton* button = panel->Programs[n];
        EXPECT_EQ(button->objectName(), QString::asprintf("Program%02d", n));
        EXPECT_EQ(button->Caption(), QString::number(n));
        EXPECT_EQ(button->geometry(), WaveformButtonPlace(n));
        EXPECT_TRUE(button->Flat());
        EXPECT_EQ(button->Color(), clFace);
        EXPECT_EQ(button->FontColor(), clWhite);
        EXPECT_TRUE(button->Font().bold() && button->Font().italic());
    }
    const TVSProgram before = VS->FEditBuffer;
    // One click stands for the 32 buttons. Nothing may reach the driver, and the edit buffer must
    // still be the initial program under its old name.
    QTest::mouseClick(panel->Programs[17], Qt::LeftButton);
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(VS->FEditBuffer.GetName(), before.GetName());
    EXPECT_TRUE(VS->FEditBuffer.IsInit());
    // A received program leaves the button's number alone; the caption is not taken from the
    // program.
    ReceiveProgram(RandomPanelProgram(4));
    EXPECT_EQ(panel->Programs[17]->Caption(), "17");
}

} // namespace
