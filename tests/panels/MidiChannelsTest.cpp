// The MIDI channels panel: the device's channels on two track bars, shown on every show, stored
// at once and never sent.

#include "tests/support/PanelFixture.h"

#include "forms/CaptionLabel.h"
#include "panels/MidiChannels.h"

#include <QSlider>
#include <QTest>

namespace {

using MidiPanel = TPanelTest;

TEST_F(MidiPanel, FirstOpenedShowsChannelOne) {
    auto* panel = Open<TMidiPanel>(TMainForm::MidiRow);
    ASSERT_TRUE(panel);
    // The track bar and the device count channels from 0, the captions from 1.
    EXPECT_EQ(panel->LeftChannelSelect->value(), 0);
    EXPECT_EQ(panel->LeftChannelCaption->Caption(), "Left Channel: 1");
    EXPECT_EQ(panel->RightChannelCaption->Caption(), "Right Channel: 1");
    EXPECT_EQ(panel->LeftChannelSelect->geometry(), QRect(1, 7, 179, 24));
    EXPECT_EQ(panel->RightChannelSelect->geometry(), QRect(1, 51, 179, 23));
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(MidiPanel, TheRightChannelIsTheOneEverythingGoesOn) {
    auto* panel = Open<TMidiPanel>(TMainForm::MidiRow);
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->RightChannelSelect, Qt::LeftButton);
    panel->RightChannelSelect->setFocus();
    // End goes to the last channel, 15, wherever the click before it left the bar.
    QTest::keyClick(panel->RightChannelSelect, Qt::Key_End);
    EXPECT_EQ(VS->FDevice.FRightChannel, 15);
    EXPECT_EQ(panel->RightChannelCaption->Caption(), "Right Channel: 16");
    EXPECT_EQ(TakeSent(), QStringList()) << "a channel change sends nothing";

    VS->SendParameter(12);
    VS->FDevice.SendProgramChange(7);
    const QStringList sent = TakeSent();
    // One parameter takes four control changes and the program change is a single message, which
    // makes five. The low half of each status byte is the channel: 15 gives BF and CF.
    ASSERT_EQ(sent.size(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(sent[i].startsWith("BF ")) << sent[i].toStdString();
    EXPECT_EQ(sent[4], "CF 07");

    // Parameters on the old channel change nothing any more; on the new one they do.
    const int32_t cutoff = VS->FEditBuffer.Filter.Cutoff;
    // The old channel comes first, while the cutoff still has its earlier value to keep; the same
    // four messages on the new channel then set it to 0.
    for (const uint8_t status : {0xB0, 0xBF}) {
        // Controllers 99 and 98 select the parameter, 0 * 128 + 12 = 12, and 38 and 6 carry the
        // low and high part of its value.
        for (auto [controller, value] :
             std::vector<std::pair<uint8_t, uint8_t>>{{99, 0}, {98, 12}, {38, 0}, {6, 0}})
            ASSERT_TRUE(Driver.DeliverShort(In, status, controller, value));
        Pump();
        EXPECT_EQ(VS->FEditBuffer.Filter.Cutoff, status == 0xB0 ? cutoff : 0);
    }
}

TEST_F(MidiPanel, TheLeftChannelIsOnlyKept) {
    auto* panel = Open<TMidiPanel>(TMainForm::MidiRow);
    ASSERT_TRUE(panel);
    panel->LeftChannelSelect->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(panel->LeftChannelSelect, Qt::Key_Right);
    EXPECT_EQ(VS->FDevice.FLeftChannel, 4);
    EXPECT_EQ(panel->LeftChannelCaption->Caption(), "Left Channel: 5");
    // The left channel is 4 by now, yet the messages must still start with B0, the untouched right
    // channel 0.
    VS->SendParameter(12);
    for (const QString& line : TakeSent())
        EXPECT_TRUE(line.startsWith("B0 ")) << line.toStdString();
}

TEST_F(MidiPanel, OpenedAgainItShowsTheChannelsAsTheyAre) {
    // The fields are set before the panel opens, so the captions can only come from reading the
    // device at that moment.
    VS->FDevice.FLeftChannel = 9;
    VS->FDevice.FRightChannel = 3;
    auto* panel = Open<TMidiPanel>(TMainForm::MidiRow);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->LeftChannelCaption->Caption(), "Left Channel: 10");
    EXPECT_EQ(panel->RightChannelCaption->Caption(), "Right Channel: 4");
    panel->parentWidget()->close();
    Pump();
    // Changed while the panel is closed: the second opening has to read the device again and not
    // show the 3 it had before.
    VS->FDevice.FRightChannel = 12;
    panel = Open<TMidiPanel>(TMainForm::MidiRow);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->RightChannelSelect->value(), 12);
    EXPECT_EQ(panel->RightChannelCaption->Caption(), "Right Channel: 13");
    // Notifications leave it alone; nothing is sent.
    ReceiveProgram(RandomPanelProgram(3));
    // The edit buffer has just been replaced and every panel is told to refresh; the channels
    // belong to the device, so 12 and 9 have to survive both.
    Form->BroadcastUpdateAll();
    EXPECT_EQ(panel->RightChannelSelect->value(), 12);
    EXPECT_EQ(VS->FDevice.FLeftChannel, 9);
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

} // namespace
