// The program's start-up and exit as main runs them (RunTamrix), on the test MIDI driver, with a
// "user" that answers the port dialog and, once the start-up is over, leaves through File, Exit.

#include "Fifo.h"
#include "ShellTestSupport.h"

#include "app/TamrixRun.h"
#include "controls/AbColBitBtn.h"
#include "midi/IOSelect.h"
#include "run/PanelTable.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

const QString NoInput = "Tamrix: No MIDI input ports present.  Program exiting.";
const QString NoOutput = "Tamrix: No MIDI output ports present.  Program exiting.";
const QString Greeting = "F0 01 7E F7";
const QString Request99 = "F0 01 00 63 F7";

// What the user saw and did during one run.
struct TSeen {
    int PortDialogs = 0;
    int TicksWhilePortDialogOpen = 0;
    bool Left = false; // left through File, Exit
    bool EditBufferInitial = false;
    int ProgramNumber = -1;
    int InputEntry = -2, OutputEntry = -2; // the lists' preselection when the dialog opened
    QStringList Sent;                      // by then, when the user left
};

class StartUp : public ::testing::Test {
protected:
    TSettingsFolder Folder;
    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;

    // Runs the program; at the port dialog the user picks the instrument's ports and presses OK
    // (or Cancel), but only after three ticks of the main window's timer have come while it is
    // open; the welcome box is answered while three more ticks arrive. With a maker, the run
    // makes its MIDI driver meanwhile.
    TSeen Run(bool portDialogOK, TMidiMaker maker = nullptr) {
        TSeen seen;
        QMetaObject::Connection ticks;
        QTimer user;
        user.setInterval(1);
        QObject::connect(&user, &QTimer::timeout, [&] {
            TMainForm* form = MainWindow();
            if (!form)
                return;
            if (!ticks)
                ticks = QObject::connect(form->Timer, &QTimer::timeout, [&] {
                    if (qobject_cast<TIOSelectForm*>(QApplication::activeModalWidget()))
                        ++seen.TicksWhilePortDialogOpen;
                });
            if (auto* dialog = qobject_cast<TIOSelectForm*>(QApplication::activeModalWidget())) {
                if (seen.PortDialogs == 0 && seen.InputEntry == -2) {
                    seen.InputEntry = dialog->MidiInputDevices->currentIndex();
                    seen.OutputEntry = dialog->MidiOutputDevices->currentIndex();
                }
                if (seen.TicksWhilePortDialogOpen < 3)
                    return;
                ++seen.PortDialogs;
                if (portDialogOK) {
                    QTest::keyClick(dialog->MidiOutputDevices, Qt::Key_Down); // "VS Out"
                    QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                } else {
                    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
                }
                return;
            }
            // Leaves once the start-up is over, when it has not ended the run itself.
            if (seen.PortDialogs == 0 || QApplication::activeModalWidget() || seen.Left)
                return;
            seen.Left = true;
            seen.EditBufferInitial = ProphetVS->FEditBuffer.IsInit();
            seen.ProgramNumber = ProphetVS->FProgramNumber;
            seen.Sent = static_cast<TTestMidiDriver&>(MidiDriver()).SentHex();
            ChooseMenuItem(*form, form->File1, form->ExitMenu);
        });
        user.start();
        RunTamrix(PanelTable(), std::move(maker));
        QObject::disconnect(ticks);
        return seen;
    }
};

TEST(WelcomeText, EightParagraphsWithoutAFinalLineBreak) {
    const QString& text = TMainForm::WelcomeText;
    EXPECT_TRUE(text.startsWith("Welcome to the Tamrix.\n\nAs well as improving"));
    EXPECT_EQ(text.split("\n\n").size(), 8);
    EXPECT_EQ(text.count('\n'), 14);
    EXPECT_TRUE(text.contains("scratch data pad.  To prevent accidental erasure of patch #99"));
    EXPECT_TRUE(text.endsWith("WILL be lost.  It is recommended that you save data from patch #99 "
                              "now.  YOU HAVE BEEN WARNED."));
}

TEST_F(StartUp, WelcomePortChecksPortDialogAndFirstRequest) {
    const QString Welcome = "Welcome: " + TMainForm::WelcomeText;
    struct Case {
        const char* name;
        bool firstRun;
        int inputs, outputs;
        bool portDialogOK;
        QStringList asked;
        int portDialogs;
        QStringList sent;
        bool leftByUser; // else the start-up ended the run
    };
    const std::vector<Case> cases = {
        {"first run", true, 1, 1, true, {Welcome}, 1, {Greeting, Request99}, true},
        {"later run: no welcome", false, 1, 1, true, {}, 1, {Greeting, Request99}, true},
        {"no input port", false, 0, 1, true, {NoInput}, 0, {}, false},
        {"no output port", false, 1, 0, true, {NoOutput}, 0, {}, false},
        {"no port at all: only the input message", false, 0, 0, true, {NoInput}, 0, {}, false},
        {"first run without input port", true, 0, 2, true, {Welcome, NoInput}, 0, {}, false},
        {"port dialog cancelled", false, 2, 2, false, {}, 1, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsFolder folder; // a store of this row's own
        if (!c.firstRun)
            folder.Write("");
        TTestMidiDriver driver;
        for (int i = 0; i < c.inputs; ++i)
            driver.AddInput(i ? "Other In" : "VS In");
        for (int i = 0; i < c.outputs; ++i)
            driver.AddOutput(i ? "Other Out" : "VS Out");
        Dialogs.Messages.clear();
        if (c.firstRun)
            Dialogs.MessageAnswers.push_back([](const TScriptedDialogs::TMessage& m) {
                EXPECT_EQ(m.Buttons, TMsgButtons::OK);
                EXPECT_EQ(m.Icon, TMsgIcon::Information);
                for (int tick = 0; tick < 3; ++tick) // ticks served while the box is open
                    MainWindow()->TimerTimer();
                return TMsgResult::OK;
            });
        if (!c.asked.isEmpty() && c.asked.back() != Welcome)
            Dialogs.Answer(TMsgResult::OK);

        const TSeen seen = Run(c.portDialogOK);

        EXPECT_EQ(Dialogs.Asked(), c.asked);
        if (!c.asked.isEmpty() && c.asked.back() != Welcome) {
            EXPECT_EQ(Dialogs.Messages.back().Icon, TMsgIcon::Exclamation);
            EXPECT_EQ(Dialogs.Messages.back().Buttons, TMsgButtons::OK);
        }
        EXPECT_EQ(seen.PortDialogs, c.portDialogs);
        EXPECT_EQ(driver.SentHex(), c.sent);
        EXPECT_EQ(seen.Left, c.leftByUser);
        if (c.leftByUser) {
            EXPECT_TRUE(seen.EditBufferInitial) << "the instrument did not answer";
            EXPECT_EQ(seen.ProgramNumber, 99);
        }
        EXPECT_FALSE(driver.IsInputOpen("VS In"));
        EXPECT_FALSE(driver.IsOutputOpen("VS Out"));
        // Written at exit on every path, so the next start is no first run.
        QSettings stored(folder.FileName(), QSettings::IniFormat);
        EXPECT_EQ(stored.allKeys().size(), 5);
        EXPECT_EQ(stored.value("MidiOutDevice").toInt(), c.portDialogOK && c.leftByUser ? 0 : -1);
    }
}

// Stored port numbers at the ends of 32 bits name no port: the port dialog preselects nothing.
TEST_F(StartUp, StoredPortNumbersOutsideTheListsPreselectNothing) {
    struct Case {
        const char* stored;
        int inputEntry, outputEntry;
    };
    const std::vector<Case> cases = {
        {"MidiInDevice=1\nMidiOutDevice=0\n", 1, 1},
        {"MidiInDevice=2147483647\nMidiOutDevice=2147483647\n", -1, -1},
        {"MidiInDevice=-2147483648\nMidiOutDevice=-2147483648\n", -1, -1},
    };
    Driver.AddInput("VS In");
    Driver.AddInput("Other In");
    Driver.AddOutput("VS Out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TSettingsFolder folder;
        folder.Write(c.stored);
        const TSeen seen = Run(false);
        EXPECT_EQ(seen.InputEntry, c.inputEntry);
        EXPECT_EQ(seen.OutputEntry, c.outputEntry);
        EXPECT_EQ(seen.PortDialogs, 1);
    }
}

// A FIFO where the settings file should be: the run starts as a first run, ends normally, says
// that the settings could not be written and leaves the FIFO as it was, without waiting on it.
TEST_F(StartUp, ASettingsPathThatIsAFifoIsAFirstRun) {
    Driver.AddInput("VS In");
    Driver.AddOutput("VS Out");
    TFifo fifo(Folder.FileName());
    Dialogs.Answer(TMsgResult::OK); // the welcome text
    Dialogs.Answer(TMsgResult::OK); // the settings not written
    const TSeen seen = Run(true);
    EXPECT_FALSE(fifo.Blocked()) << "the run waited on the FIFO";
    EXPECT_EQ(Dialogs.Asked(),
              QStringList({"Welcome: " + TMainForm::WelcomeText,
                           "Error: " + Folder.FileName() + " could not be written."}));
    EXPECT_TRUE(seen.Left);
    EXPECT_TRUE(IsFifo(Folder.FileName()));
}

// The MIDI system opens off the user-interface thread, here not before the welcome box has been
// answered: the main window is up and the welcome box asked before it is known, and the order of
// what the user sees stays: main window, welcome text, port dialog, program request.
TEST_F(StartUp, TheWindowComesFirstWhileTheMidiSystemOpens) {
    std::mutex lock;
    std::condition_variable answered;
    bool welcomed = false;
    std::atomic<bool> made{false};
    bool shownAtWelcome = false;
    bool madeAtWelcome = true;
    Dialogs.MessageAnswers.push_back([&](const TScriptedDialogs::TMessage&) {
        shownAtWelcome = MainWindow() && MainWindow()->isVisible();
        madeAtWelcome = made;
        {
            const std::lock_guard guard(lock);
            welcomed = true;
        }
        answered.notify_all();
        return TMsgResult::OK;
    });
    const TSeen seen = Run(true, [&]() -> std::unique_ptr<TMidiDriver> {
        {
            std::unique_lock guard(lock);
            answered.wait_for(guard, std::chrono::seconds(20), [&] { return welcomed; });
        }
        auto driver = std::make_unique<TTestMidiDriver>();
        driver->AddInput("VS In");
        driver->AddOutput("VS Out");
        made = true;
        return driver;
    });
    EXPECT_TRUE(shownAtWelcome);
    EXPECT_FALSE(madeAtWelcome);
    EXPECT_EQ(Dialogs.Asked(), QStringList{"Welcome: " + TMainForm::WelcomeText});
    EXPECT_EQ(seen.PortDialogs, 1);
    EXPECT_EQ(seen.Sent, QStringList({Greeting, Request99}));
    EXPECT_TRUE(seen.Left);
}

} // namespace
