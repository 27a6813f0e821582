// The program told to end from outside (SIGTERM, SIGINT, SIGHUP) while it runs as main runs it,
// on the test MIDI driver: with the signals taken as main takes them, the run ends as File, Exit
// does, but asks nothing, since nobody is there to answer: program 99 synchronised, both ports
// closed and the settings written, a changed patch and a changed bank left as they are.

#include "ShellTestSupport.h"

#include "app/TamrixRun.h"
#include "controls/AbColBitBtn.h"
#include "librarian/ProgramSelect.h"
#include "midi/IOSelect.h"
#include "platform/ExitSignals.h"
#include "run/PanelTable.h"
#include "tests/support/DefaultSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstring>

namespace {

class SignalExit : public ::testing::Test {
protected:
    TDefaultSignals DefaultSignals; // as main finds them
    TSettingsFolder Folder;
    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;

    void SetUp() override {
        Driver.AddInput("VS In");
        Driver.AddOutput("VS Out");
    }
};

TEST_F(SignalExit, TheRunEndsWithoutAQuestionAndKeepsWhatItCan) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool atPortDialog : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << ::strsignal(number)
                         << (atPortDialog ? ", at the port dialog" : ", in a session"));
            // A later run with synchronisation and patch writing on.
            Folder.Write("SynchronizeEnabled=1\nPatchWriteEnabled=1\n");
            Driver.Sent.clear();
            Dialogs.Messages.clear();
            bool raised = false;
            QString editBuffer; // the dump of the edit buffer when the signal came
            QTimer user;
            user.setInterval(1);
            QObject::connect(&user, &QTimer::timeout, [&] {
                TMainForm* form = MainWindow();
                if (!form || raised)
                    return;
                auto* dialog = qobject_cast<TIOSelectForm*>(QApplication::activeModalWidget());
                if (dialog && !atPortDialog) {
                    QTest::keyClick(dialog->MidiOutputDevices, Qt::Key_Down); // "VS Out"
                    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                    return;
                }
                if (!dialog && (atPortDialog || !ProphetVS->FDevice.IsOpen()))
                    return;
                if (!atPortDialog) {
                    // A changed patch and a changed bank: File, Exit would ask about both.
                    ChooseMenuItem(*form, form->EditMenu,
                                   form->PanelMenus[TMainForm::ProgramSelectRow]);
                    auto* librarian = dynamic_cast<TProgramSelectPanel*>(
                        form->FPanels[TMainForm::ProgramSelectRow]);
                    ASSERT_TRUE(librarian);
                    librarian->FState.FBankChanged = true;
                    ProphetVS->FEditBuffer = NumberedProgram(3);
                    editBuffer = DumpLine(99, ProphetVS->FEditBuffer);
                }
                raised = true;
                std::raise(number);
            });
            user.start();
            {
                const TExitSignals taken(EndTamrixRun);
                RunTamrix(PanelTable());
            }
            ASSERT_TRUE(raised);
            EXPECT_EQ(Dialogs.Asked(), QStringList());
            QStringList sent = Driver.SentHex();
            if (atPortDialog) {
                EXPECT_EQ(sent, QStringList());
            } else {
                ASSERT_GE(sent.size(), 2);
                EXPECT_EQ(sent.mid(sent.size() - 2), QStringList({editBuffer, "C0 63"}))
                    << "program 99 synchronised";
            }
            EXPECT_FALSE(Driver.IsInputOpen("VS In"));
            EXPECT_FALSE(Driver.IsOutputOpen("VS Out"));
            QSettings stored(Folder.FileName(), QSettings::IniFormat);
            EXPECT_EQ(stored.allKeys().size(), 5);
            EXPECT_EQ(stored.value("MidiOutDevice").toInt(), atPortDialog ? -1 : 0);
            EXPECT_EQ(stored.value("SynchronizeEnabled").toInt(), 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace
