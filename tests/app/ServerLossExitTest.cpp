// The whole program (RunTamrix) on our JACK driver, while the JACK server fails: the user has
// connected to the instrument's ports, the server stalls (SIGSTOP), ends or is killed, and the
// user leaves through File, Exit. The run ends within its bound, nothing crashes, and the settings
// hold the port pair chosen. Each case has a JACK server of its own; a watchdog ends a case that
// hangs with what it waited for.

#include "ShellTestSupport.h"
#include "tests/integration/JackServer.h"
#include "tests/support/SimProcess.h"
#include "tests/support/SettingsSandbox.h"

#include "app/TamrixRun.h"
#include "controls/AbColBitBtn.h"
#include "midi/IO.h"
#include "midi/IOSelect.h"
#include "platform/JackMidiDriver.h"
#include "run/PanelTable.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

enum class TLoss { Stalled, Ended, Killed };
constexpr const char* LossNames[] = {"Stalled", "Ended", "Killed"};

class ServerLossExit : public ::testing::TestWithParam<TLoss> {
protected:
    TJackServer FServer; // first: its clients go before it
    TSettingsFolder FSettings;
    TScriptedDialogs FDialogs;
    std::unique_ptr<TJackMidiDriver> FPeer; // plays the instrument's two ports
    std::unique_ptr<TJackMidiDriver> FDriver;
    TMidiOpened<TMidiInputPort> FPeerIn;
    TMidiOpened<TMidiOutputPort> FPeerOut;

    void SetUp() override {
        QString failure;
        ASSERT_TRUE(FServer.Start(failure)) << qPrintable(failure);
        FPeer = std::make_unique<TJackMidiDriver>("tamrix-exit-peer");
        FDriver = std::make_unique<TJackMidiDriver>("tamrix-exit");
        ASSERT_TRUE(FPeer->Running() && FDriver->Running()) << "no client of the new server";
        FPeerIn =
            FPeer->OpenVirtualInput("instrument in", [](TMidiInputKind, const uint8_t*, int) {});
        FPeerOut = FPeer->OpenVirtualOutput("instrument out");
        ASSERT_TRUE(FPeerIn.Port && FPeerOut.Port);
        InstallMidiDriver(FDriver.get());
        FSettings.Write(""); // a later run: no welcome text
    }

    void TearDown() override {
        FServer.Resume();
        TWatchdog watchdog(30, "closing the JACK clients after the run");
        FPeerIn = {};
        FPeerOut = {};
        FDriver.reset();
        FPeer.reset();
        InstallMidiDriver(nullptr);
    }
};

TEST_P(ServerLossExit, ExitWhileTheServerFailsEndsTheRunAndKeepsTheSettings) {
    int input = -1, output = -1;
    bool left = false;
    QTimer user;
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TMainForm* form = MainWindow();
        if (!form || !form->isVisible() || left)
            return;
        if (auto* dialog = qobject_cast<TIOSelectForm*>(QApplication::activeModalWidget())) {
            input = PortIndex(MidiIO->FInputNames, "instrument out");
            output = 1 + PortIndex(MidiIO->FOutputNames.mid(1), "instrument in");
            Pick(dialog->MidiInputDevices, input);
            Pick(dialog->MidiOutputDevices, output);
            QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
            return;
        }
        if (QApplication::activeModalWidget() || !ProphetVS->FDevice.IsOpen())
            return;
        left = true;
        switch (GetParam()) {
        case TLoss::Stalled:
            FServer.Pause();
            break;
        case TLoss::Ended:
            ASSERT_TRUE(FServer.Stop());
            break;
        case TLoss::Killed:
            FServer.Kill();
            break;
        }
        ChooseMenuItem(*form, form->File1, form->ExitMenu);
    });
    user.start();
    {
        TWatchdog watchdog(60, "the run, with File, Exit while the JACK server fails");
        RunTamrix(PanelTable());
    }
    ASSERT_TRUE(left) << qPrintable(FDialogs.Asked().join("; "));
    QSettings stored(FSettings.FileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys().size(), 5);
    EXPECT_EQ(stored.value("MidiInDevice").toInt(), input);
    EXPECT_EQ(stored.value("MidiOutDevice").toInt(), output - 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, ServerLossExit,
                         ::testing::Values(TLoss::Stalled, TLoss::Ended, TLoss::Killed),
                         [](const auto& info) { return LossNames[int(info.param)]; });

} // namespace
