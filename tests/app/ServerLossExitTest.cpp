// The whole program (RunTamrix) on our JACK driver, while the JACK server fails: the user has
// connected to the instrument's ports, the server stalls (SIGSTOP), ends or is killed, and the
// user leaves through File, Exit. The run ends within its bound, nothing crashes, and the settings
// hold the port pair chosen. Each case has a JACK server of its own; a watchdog ends a case that
// hangs with what it waited for.

#include "ShellTestSupport.h"
#include "tests/support/JackPeerSession.h"
#include "tests/support/SettingsSandbox.h"
#include "tests/support/SimProcess.h"

#include "app/TamrixRun.h"
#include "controls/AbColBitBtn.h"
#include "midi/IO.h"
#include "midi/IOSelect.h"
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
    TJackPeerSession FJack{"tamrix-exit"};
    TSettingsFolder FSettings;
    TScriptedDialogs FDialogs;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FJack.Open());
        FSettings.Write(""); // a later run: no welcome text
    }

    void TearDown() override {
        FJack.Server.Resume();
        FJack.Close();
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
            FJack.Server.Pause();
            break;
        case TLoss::Ended:
            ASSERT_TRUE(FJack.Server.Stop());
            break;
        case TLoss::Killed:
            FJack.Server.Kill();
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
