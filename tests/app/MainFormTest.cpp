#include "ShellTestSupport.h"

#include "app/DebugPanel.h"
#include "midi/ProphetVS.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTimer>

namespace {

using MainForm = TShellTest;

// Separators become "-", so an expected list also fixes where the groups of a menu are divided.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions)
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

TEST_F(MainForm, WindowAndMenus) {
    EXPECT_EQ(Form->windowTitle(), "Tamrix");
    EXPECT_FALSE(Form->windowIcon().isNull());
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName())
        << "no display name of its own, which Qt would append to the caption";
    EXPECT_EQ(Captions(Form->menuBar()->actions()),
              QStringList({"&File", "&Edit", "Librarian", "&Settings", "&Help"}));
    EXPECT_EQ(Captions(Form->File1->actions()),
              QStringList({"&New patch", "&Open patch...", "&Random patch", "&Save patch...", "-",
                           "Upload VS bank...", "Download VS bank...", "-", "E&xit"}));
    EXPECT_EQ(Captions(Form->EditMenu->actions()),
              QStringList({"&Amplifier Envelope", "&Arpeggiator", "&Chorus", "&Debug", "&Filter",
                           "&Filter Envelope", "&Keyboard Mode", "&LFO Group", "&Midi",
                           "Mix Envelope", "&Modulation", "&Oscillator Group", "&Program Select",
                           "&Voice Control", "&Waveform"}));
    EXPECT_TRUE(Form->Librarian1->actions().isEmpty());
    EXPECT_EQ(Captions(Form->MIDI1->actions()), QStringList({"&MIDI Devices...", "&Options"}));
    EXPECT_EQ(Captions(Form->Help1->actions()), QStringList({"&About"}));
    for (int row = 0; row < TMainForm::PanelCount; ++row) {
        // The item carries its row number as data, and its place in PanelMenus must agree with it.
        EXPECT_EQ(Form->PanelMenus[row]->data().toInt(), row);
        // A row whose panel this build lacks keeps its item disabled.
        EXPECT_EQ(Form->PanelMenus[row]->isEnabled(), PanelTable()[row].Create != nullptr) << row;
    }
    EXPECT_EQ(Form->Timer->interval(), 250);
}

TEST_F(MainForm, APanelOpensOnceAndAgainAfterItClosed) {
    QAction* debug = Form->PanelMenus[TMainForm::DebugRow];
    Choose(Form->EditMenu, debug);
    // A QPointer turns null when its object is deleted, which lets the test tell a closed panel
    // from a destroyed one.
    QPointer<TVSForm> first = Form->FPanels[TMainForm::DebugRow];
    ASSERT_TRUE(first);
    // The panel knows the address of the slot that holds it, and that slot must be null once the
    // panel has closed.
    EXPECT_EQ(first->FFormReference, &Form->FPanels[TMainForm::DebugRow]);
    Choose(Form->EditMenu, debug);
    EXPECT_EQ(Form->FPanels[TMainForm::DebugRow], first.data());
    EXPECT_EQ(Form->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(CheckedInMenu(Form->EditMenu, debug));

    // The panel's parent is its MDI frame, so this closes it as the user would. The slot and the
    // menu's check mark are tested before any events are pumped, the deletion of the object only
    // afterwards.
    first->parentWidget()->close();
    EXPECT_EQ(Form->FPanels[TMainForm::DebugRow], nullptr);
    EXPECT_FALSE(CheckedInMenu(Form->EditMenu, debug));
    Pump();
    EXPECT_TRUE(first.isNull());

    Choose(Form->EditMenu, debug);
    EXPECT_NE(Form->FPanels[TMainForm::DebugRow], nullptr);
    EXPECT_EQ(Form->MdiArea->subWindowList().size(), 1);
}

TEST_F(MainForm, TheRowsAreTheOnesItWasGiven) {
    // Starts from rows without factories, so that only the row given one below can open anything.
    Rows = TPanelRows{};
    for (int row = 0; row < TMainForm::PanelCount; ++row)
        Rows[row].Caption = QString::asprintf("Row %d", row);
    Rows[TMainForm::FilterRow].Create = CreatePanel<TDebugPanel>;
    Rebuild();
    EXPECT_EQ(Form->PanelMenus[TMainForm::WaveformRow]->text(), "Row 14");
    EXPECT_FALSE(Form->PanelMenus[TMainForm::DebugRow]->isEnabled());
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::DebugRow]);
    EXPECT_TRUE(Form->MdiArea->subWindowList().isEmpty())
        << "a row without a factory opens nothing";
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::FilterRow]);
    // The factory decides which panel appears: the filter row opens a debug panel here.
    EXPECT_TRUE(qobject_cast<TDebugPanel*>(Form->FPanels[TMainForm::FilterRow]));
}

// Panels of the test's own: one that asks to open centred, one whose client area changes.
class TCentredPanel : public TVSForm {
public:
    TCentredPanel() {
        SetClientSize(200, 100);
        SetOpensCentred(true);
    }
};

class TGrowingPanel : public TVSForm {
public:
    TGrowingPanel() { SetClientSize(131, 114); }
    // Switches between two widths at each call: 131 becomes 574, and 574 becomes 131 again.
    void UpdateAll() override { SetClientSize(width() == 131 ? 574 : 131, 114); }
};

TEST_F(MainForm, AFrameOpensCentredWhereAskedAndFollowsItsClientsSize) {
    Rows[TMainForm::FilterRow].Create = CreatePanel<TCentredPanel>;
    Rows[TMainForm::ChorusRow].Create = CreatePanel<TGrowingPanel>;
    Rebuild();
    Form->resize(900, 700);
    Pump();
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::FilterRow]);
    auto* centred =
        qobject_cast<QMdiSubWindow*>(Form->FPanels[TMainForm::FilterRow]->parentWidget());
    ASSERT_TRUE(centred);
    const QPoint middle = Form->MdiArea->viewport()->rect().center();
    // A distance of up to 2 pixels, across and down together, is allowed because the centre of a
    // rectangle with an even side is rounded to a whole pixel.
    EXPECT_LE((centred->geometry().center() - middle).manhattanLength(), 2);

    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::ChorusRow]);
    TVSForm* growing = Form->FPanels[TMainForm::ChorusRow];
    auto* frame = qobject_cast<QMdiSubWindow*>(growing->parentWidget());
    // What the frame adds around its client is measured once at the opening width and must stay
    // the same through all later sizes.
    const QSize margins = frame->size() - growing->size();
    // The panel opens at 131, so the three broadcasts make it grow, shrink and grow again.
    for (int width : {574, 131, 574}) {
        Form->BroadcastUpdateAll();
        EXPECT_EQ(growing->size(), QSize(width, 114));
        EXPECT_EQ(frame->size(), growing->size() + margins) << width;
        EXPECT_TRUE(frame->contentsRect().contains(growing->geometry())) << width;
    }
}

TEST_F(MainForm, MonitorShowsTheTrafficWhileItIsOpen) {
    Connect();
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::DebugRow]);
    TDebugPanel* monitor = Form->DebugPanel();
    ASSERT_TRUE(monitor);
    // The instrument selects program 5: the link asks for it, and gets it.
    Driver.DeliverShort(In, 0xC0, 0x05);
    Serve();
    // The exchange in order: the instrument's selection, the request for program 5, its arrival,
    // and the program change sent back. Short messages are logged with three bytes, hence the
    // closing 00.
    EXPECT_EQ(monitor->Lines(), QStringList({"RX: Program #5 selected", "TX: 00005: F0 01 00 05 F7",
                                             "RX: VS program #5", "TX: 00003: C0 05 00"}));
    EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(5));
    // Traffic must go on without the monitor: program 6 still has to reach the edit buffer when no
    // panel is there to log it.
    monitor->parentWidget()->close();
    Driver.DeliverShort(In, 0xC0, 0x06);
    Serve(); // nothing to write into
    EXPECT_EQ(Form->DebugPanel(), nullptr);
    EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(6));
}

// What the link itself has to say: input dropped because the program could not keep up (with
// the count), and a connection lost, once.
TEST_F(MainForm, MonitorShowsWhatTheLinkDroppedAndLost) {
    Connect();
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::DebugRow]);
    TDebugPanel* monitor = Form->DebugPanel();
    ASSERT_TRUE(monitor);
    // Controller 7 on the right channel is neither applied nor announced: only the count shows.
    constexpr int Count = TMidiDevice::QueueBound / 3 + 100;
    for (int i = 0; i < Count; ++i)
        Driver.DeliverShort(In, 0xB0, 0x07, 0x40);
    Pump();
    EXPECT_EQ(VS->FDevice.DroppedMessages(), 100);
    EXPECT_EQ(monitor->Lines(),
              QStringList{
                  "RX: 100 messages dropped in all: the program could not keep up with the input"});

    Driver.RemoveOutput(Out);
    // Both requests fail on the missing port, but only the first may add a line. The mid(1) below
    // skips the line about dropped messages.
    EXPECT_FALSE(VS->FDevice.SendProgramChange(1));
    EXPECT_FALSE(VS->RequestProgram(2));
    EXPECT_EQ(monitor->Lines().mid(1),
              QStringList{"TX: The MIDI output port \"VS Out\" is no longer present."});
}

// A panel that holds what would be lost may keep itself open: closed by its frame, or with the
// main window, which then stays open with its ports, and asks it before the discard question.
TEST_F(MainForm, APanelMayKeepItselfAndTheMainWindowOpen) {
    // Refuses to close while Keep is set and counts how often it was asked, so the test can see
    // that each attempt asks it exactly once.
    struct TKeepingPanel : TVSForm {
        bool Keep = true;
        int Asked = 0;
        bool MayClose() override {
            ++Asked;
            return !Keep;
        }
    };
    Rows[TMainForm::FilterRow].Create = [] { return new TKeepingPanel; };
    Rebuild();
    Connect();
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::FilterRow]);
    // A plain dynamic_cast, since qobject_cast needs Q_OBJECT, which a struct local to a function
    // cannot have.
    auto* panel = dynamic_cast<TKeepingPanel*>(Form->FPanels[TMainForm::FilterRow]);
    ASSERT_TRUE(panel);
    panel->parentWidget()->close();
    Pump();
    EXPECT_EQ(panel->Asked, 1);
    EXPECT_EQ(Form->FPanels[TMainForm::FilterRow], panel) << "kept open";
    EXPECT_TRUE(panel->isVisible());

    // An edited patch would normally raise the discard question, so the empty list of dialogs
    // below shows that the panel's refusal came first.
    VS->FEditBuffer.Randomize();
    Choose(Form->File1, Form->ExitMenu);
    EXPECT_EQ(panel->Asked, 2);
    EXPECT_TRUE(Dialogs.Asked().isEmpty()) << "the patch is not asked about while a panel stays";
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(VS->FDevice.IsOpen());
    EXPECT_EQ(Form->FPanels[TMainForm::FilterRow], panel);

    // Now the panel agrees, so the exit goes on to the discard question, and the answer queued
    // here lets the window and its ports close.
    panel->Keep = false;
    Dialogs.Answer(TMsgResult::OK);
    Choose(Form->File1, Form->ExitMenu);
    EXPECT_EQ(panel->Asked, 3);
    EXPECT_EQ(Dialogs.Asked(), QStringList{"Confirm: Discard changes to current patch?"});
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(VS->FDevice.IsOpen());
}

// Leaving with an edited patch sends it to the instrument without a question only if there is a
// connection and both synchronisation and patch writing are on. If one of these is lacking, the
// user is asked, and Cancel keeps the window and an open connection. An unedited patch raises no
// question even with both switches off.
TEST_F(MainForm, CloseQuery) {
    enum TAnswer { NotAsked, OK, Cancel };
    struct Case {
        const char* name;
        bool connected, synchronize, patchWrite, randomEdits;
        TAnswer answer;
        QStringList sent; // the dump of program 99 shown as "dump 99"
        bool closes;
    };
    const std::vector<Case> cases = {
        {"synchronised: nothing asked",
         true,
         true,
         true,
         true,
         NotAsked,
         {"dump 99", "C0 63"},
         true},
        {"initial program: nothing asked", true, false, false, false, NotAsked, {}, true},
        {"synchronisation off, OK", true, false, true, true, OK, {}, true},
        {"patch writing off, OK", true, true, false, true, OK, {}, true},
        {"synchronisation off, Cancel", true, false, true, true, Cancel, {}, false},
        {"patch writing off, Cancel", true, true, false, true, Cancel, {}, false},
        {"not connected: the write fails, OK", false, true, true, true, OK, {}, true},
        {"not connected, Cancel", false, true, true, true, Cancel, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have closed the window or left an edited patch, so each one starts
        // with a new form.
        Rebuild();
        if (c.connected)
            Connect();
        Options->SynchronizeEnabled = c.synchronize;
        Options->PatchWriteEnabled = c.patchWrite;
        if (c.randomEdits)
            VS->FEditBuffer.Randomize();
        // A case that expects no question queues no answer, and the list of dialogs asked must
        // then be empty.
        if (c.answer != NotAsked)
            Dialogs.Answer(c.answer == OK ? TMsgResult::OK : TMsgResult::Cancel);
        Choose(Form->File1, Form->ExitMenu);

        QStringList sent = TakeSent();
        // Randomize makes the patch bytes differ from run to run, so the expected dump is built
        // from the edit buffer and replaced by a short name. The "C0 63" that follows it selects
        // the same program, as 0x63 is 99.
        const QString dump99 =
            Hex(TBytes{0xF0, 0x01, 0x0A, 99}) + " " + Hex(Packed(VS->FEditBuffer)) + " F7";
        sent.replaceInStrings(dump99, "dump 99");
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Dialogs.Asked(), c.answer == NotAsked
                                       ? QStringList()
                                       : QStringList{"Confirm: Discard changes to current patch?"});
        EXPECT_EQ(Form->isVisible(), !c.closes);
        // The ports stay open only where there was a connection and Cancel kept the window.
        EXPECT_EQ(VS->FDevice.IsOpen(), c.connected && !c.closes);
    }
}

// The run's objects taken down with the ports still open (the start-up ended the run, or an
// exception left the loop): the settings are on disk before the first port closes, so that a fault
// while the MIDI system goes cannot lose them.
TEST_F(MainForm, TheSettingsAreWrittenBeforeTheMidiSystemGoes) {
    Connect();
    Options->MidiInDevice = 0;
    Options->MidiOutDevice = 0;
    Options->PatchWriteEnabled = true;
    QStringList closes;
    QString settingsAtFirstClose;
    Driver.OnEvent = [&](const QString& event) {
        if (!event.startsWith("close"))
            return;
        if (closes.isEmpty())
            settingsAtFirstClose = Folder.Read();
        closes << event;
    };
    Destroy();
    Driver.OnEvent = nullptr;
    EXPECT_EQ(closes, QStringList({"close input " + In, "close output " + Out}));
    QSettings stored(Folder.FileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.allKeys().size(), 5);
    EXPECT_EQ(stored.value("MidiOutDevice").toString(), "0");
    EXPECT_EQ(stored.value("PatchWriteEnabled").toString(), "1");
    EXPECT_EQ(settingsAtFirstClose, Folder.Read());
}

} // namespace
