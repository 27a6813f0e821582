// Every editor panel of the panel table over real MIDI ports against tools/vs-sim, on the
// machine's MIDI system (scripts/test starts a JACK server): a program the instrument sends shows
// on the panel, a key step on the panel reaches the instrument as its parameter, and a parameter
// the instrument sends moves the panel's control. Skipped where there is no MIDI system.

#include "tests/support/PanelFixture.h"
#include "tests/support/RealPortWindowFixture.h"

#include "controls/AbDial.h"
#include "controls/AbRockerSwitch.h"
#include "controls/AbValueControl.h"
#include "forms/EditorPanel.h"
#include "panels/Arpeggiator.h"
#include "panels/EnvelopeEditor.h"
#include "panels/EnvelopeImage.h"
#include "run/PanelTable.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

namespace {

// Limits that only keep a broken connection from hanging the run.
constexpr int Patience = 10000;

// The simulator on a bank of its own, its ports connected to the run's instrument link.
class TRealPortsTest : public TRealPortWindowTest {
protected:
    TVSProgramBank FBank;

    TRealPortsTest() : TRealPortWindowTest(Patience) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TRealPortWindowTest::SetUp());
        if (IsSkipped())
            return;
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            FBank.Programs[p] = RandomPanelProgram(900 + unsigned(p));
        ASSERT_NO_FATAL_FAILURE(Session.WriteBank(FBank));
        ASSERT_NO_FATAL_FAILURE(Start(SimOptions()));
    }
    virtual QStringList SimOptions() const { return {}; }

    bool ShowsEditBuffer(const TEditorPanel& panel) {
        for (int16_t parameter : panel.Parameters())
            if (panel.Shown(parameter) != FieldValue(VS->FEditBuffer, parameter))
                return false;
        return true;
    }
};

class PanelOverRealPorts : public TRealPortsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PanelOverRealPorts, FollowsTheInstrumentAndTheInstrumentFollowsIt) {
    TMainForm& form = *Form;
    TProphetVS& vs = *VS;
    form.PanelMenuClick(form.PanelMenus[GetParam()]);
    auto* panel = dynamic_cast<TEditorPanel*>(form.FPanels[GetParam()]);
    ASSERT_TRUE(panel);

    // The instrument starts its arpeggiator, whose rate dial then takes input (the other panels
    // ignore a Start), and sends program 5: it becomes the edit buffer and the panel shows it.
    Session.Sim().Command("start");
    Session.Sim().Command("dump 5");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vs.FEditBuffer.GetName() == FBank.Programs[5].GetName(); }, Patience))
        << "program 5 did not arrive";
    EXPECT_TRUE(ShowsEditBuffer(*panel));

    // A key step on the panel's first control that the keyboard turns reaches the instrument.
    for (int16_t parameter : panel->Parameters()) {
        const TParameterBinding* binding = panel->Binding(parameter);
        TAbValueControl* control = binding ? binding->Control : nullptr;
        if (!control || !control->isEnabled() || !control->isVisible())
            continue;
        const int from = int(Session.Sim().Received().size());
        const bool up = control->Digit() < control->SignalSettings().DigitalTo;
        control->setFocus();
        QTest::keyClick(control, up ? Qt::Key_Up : Qt::Key_Down);
        const uint16_t value = vs.FEditBuffer.GetParameter(uint16_t(parameter));
        const QString last = QString::asprintf("B0 06 %02X", value >> 7);
        const int at = Session.Sim().WaitForReceived(last, from, Patience);
        ASSERT_GE(at, 3) << "parameter " << parameter << " did not reach the instrument";
        EXPECT_EQ(Session.Sim().Received().mid(at - 3, 4),
                  QStringList({QString::asprintf("B0 62 %02X", parameter & 0x7F),
                               QString::asprintf("B0 63 %02X", parameter >> 7),
                               QString::asprintf("B0 26 %02X", value & 0x7F), last}));
        break;
    }

    // A parameter the instrument sends moves the panel.
    const TVSProgram other = RandomPanelProgram(4242);
    const int16_t parameter = panel->Parameters().back();
    const uint16_t value = other.GetParameter(uint16_t(parameter));
    Session.Sim().Command(QString::asprintf("param %d %d", parameter, value));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return FieldValue(vs.FEditBuffer, parameter) == FieldValue(other, parameter); },
        Patience))
        << "parameter " << parameter << " from the instrument did not arrive";
    EXPECT_EQ(panel->Shown(parameter), FieldValue(other, parameter));
}

using ArpeggiatorOverRealPorts = TRealPortsTest;

// The instrument's Start and Stop, sent as the one-byte real-time messages they are.
TEST_F(ArpeggiatorOverRealPorts, TheRunLampFollowsTheInstrumentsStartAndStop) {
    TMainForm& form = *Form;
    form.PanelMenuClick(form.PanelMenus[TMainForm::ArpeggiatorRow]);
    auto* panel = dynamic_cast<TArpeggiatorPanel*>(form.FPanels[TMainForm::ArpeggiatorRow]);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->OnOff->Checked());
    EXPECT_FALSE(panel->Rate->isEnabled());
    Session.Sim().Command("start");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->OnOff->Checked(); }, Patience))
        << "the Start did not reach the run lamp";
    EXPECT_TRUE(panel->Rate->isEnabled());
    Session.Sim().Command("stop");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->OnOff->Checked(); }, Patience))
        << "the Stop did not reach the run lamp";
    EXPECT_FALSE(panel->Rate->isEnabled());
}

// The envelope editors have no control that the keyboard turns: a drag step of their point 0
// reaches the instrument as its parameter.
class EnvelopeOverRealPorts : public TRealPortsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnvelopeOverRealPorts, ADragStepReachesTheInstrument) {
    TMainForm& form = *Form;
    TProphetVS& vs = *VS;
    Session.Sim().Command("dump 5");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vs.FEditBuffer.GetName() == FBank.Programs[5].GetName(); }, Patience))
        << "program 5 did not arrive";
    form.PanelMenuClick(form.PanelMenus[GetParam()]);
    auto* panel = dynamic_cast<TEnvelopeEditor*>(form.FPanels[GetParam()]);
    ASSERT_TRUE(panel);

    // Point 0's level (its X on the mix envelope's plane), three steps toward the middle.
    const bool mix = GetParam() == TMainForm::MixEnvelopeRow;
    const int16_t parameter = mix ? 47 : GetParam() == TMainForm::FilterEnvelopeRow ? 35 : 24;
    const int32_t before = *vs.FEditBuffer.Field(parameter);
    const int toward = before < (mix ? 0 : 50) ? 1 : -1;
    const QPoint step = mix ? QPoint(3 * toward, 0) : QPoint(0, -3 * toward);
    const QPoint at = panel->PointRect(0).topLeft() + QPoint(8, 8);
    const int from = int(Session.Sim().Received().size());
    QTest::mousePress(panel->EnvelopeImage, Qt::LeftButton, {}, at);
    QTest::mouseMove(panel->EnvelopeImage, at + step);
    QTest::mouseRelease(panel->EnvelopeImage, Qt::LeftButton, {}, at + step);
    ASSERT_EQ(*vs.FEditBuffer.Field(parameter), before + 3 * toward);
    const uint16_t value = vs.FEditBuffer.GetParameter(uint16_t(parameter));
    const QString last = QString::asprintf("B0 06 %02X", value >> 7);
    const int sent = Session.Sim().WaitForReceived(last, from, Patience);
    ASSERT_GE(sent, 3) << "parameter " << parameter << " did not reach the instrument";
    EXPECT_EQ(Session.Sim().Received().mid(sent - 3, 4),
              QStringList({QString::asprintf("B0 62 %02X", parameter & 0x7F),
                           QString::asprintf("B0 63 %02X", parameter >> 7),
                           QString::asprintf("B0 26 %02X", value & 0x7F), last}));
}

INSTANTIATE_TEST_SUITE_P(EveryEnvelope, EnvelopeOverRealPorts,
                         ::testing::Values(TMainForm::AmplifierEnvelopeRow,
                                           TMainForm::FilterEnvelopeRow, TMainForm::MixEnvelopeRow),
                         PanelRowName);

// An instrument on channel 16: once the MIDI panel's right channel is 16, it hears the panels and
// they hear it.
class ChannelSixteenOverRealPorts : public TRealPortsTest {
protected:
    QStringList SimOptions() const override { return {"--channel", "16"}; }
};

TEST_F(ChannelSixteenOverRealPorts, TheRightChannelReachesTheInstrument) {
    TMainForm& form = *Form;
    TProphetVS& vs = *VS;
    form.PanelMenuClick(form.PanelMenus[TMainForm::MidiRow]);
    auto* midi = form.FPanels[TMainForm::MidiRow];
    ASSERT_TRUE(midi);
    auto* right = midi->findChild<QWidget*>("RightChannelSelect");
    ASSERT_TRUE(right);
    right->setFocus();
    QTest::keyClick(right, Qt::Key_End);
    ASSERT_EQ(vs.FDevice.FRightChannel, 15);

    form.PanelMenuClick(form.PanelMenus[TMainForm::FilterRow]);
    auto* filter = dynamic_cast<TEditorPanel*>(form.FPanels[TMainForm::FilterRow]);
    ASSERT_TRUE(filter);
    TAbValueControl* cutoff = filter->Binding(12)->Control;
    cutoff->setFocus();
    const int from = int(Session.Sim().Received().size());
    QTest::keyClick(cutoff, Qt::Key_Down);
    EXPECT_GE(
        Session.Sim().WaitForReceived(
            QString::asprintf("BF 06 %02X", vs.FEditBuffer.GetParameter(12) >> 7), from, Patience),
        0)
        << "the cutoff went out on channel 16";
    Session.Sim().Command("param 13 8192");
    ASSERT_TRUE(QTest::qWaitFor([&] { return vs.FEditBuffer.Filter.Resonance == 50; }, Patience))
        << "the instrument's parameter on channel 16 did not arrive";
    EXPECT_EQ(filter->Shown(13), 50);
}

INSTANTIATE_TEST_SUITE_P(EveryEditorPanel, PanelOverRealPorts,
                         ::testing::ValuesIn(PanelTableRows(TPanelKinds::Editors)), PanelRowName);

} // namespace
