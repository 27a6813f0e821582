// TIOSelectForm, driven as a user drives it: the lists and their preselection, OK that connects
// and stores only on success, Cancel, and the Retry box of a port that cannot be opened.

#include "midi/IOSelect.h"
#include "LinkTestSupport.h"
#include "controls/AbColBitBtn.h"
#include "midi/IO.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

namespace {

// The form is not made in SetUp but by ShowForm, so that a test can first change the settings or
// add ports that the preselection and the lists depend on.
class IOSelectTest : public TLinkTest {
protected:
    std::unique_ptr<TIO> IO;
    std::unique_ptr<TIOSelectForm> Form;

    // The base adds its input first, which makes Synth In input port 1.
    void SetUp() override {
        TLinkTest::SetUp();
        Driver.AddInput("Synth In"); // a second input port; output port 0 is VS Out
    }
    // The form goes before MidiIO is cleared, while the TIO it was built on still exists; IO
    // itself is released with the fixture.
    void TearDown() override {
        Form.reset();
        MidiIO = nullptr;
        TLinkTest::TearDown();
    }

    // MidiIO must point to the new TIO before the form is constructed. Calling this again replaces
    // the form, as the tests that loop do. A failed ASSERT leaves only this function, not the test
    // that called it.
    void ShowForm() {
        IO = std::make_unique<TIO>();
        MidiIO = IO.get();
        Form = std::make_unique<TIOSelectForm>(nullptr);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    static QStringList Items(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Moves the box to an entry with the keyboard, as a user would.
    static void Choose(QComboBox* box, int entry) {
        // Home selects the first entry even when nothing was selected, so the result does not
        // depend on the preselection. Entry 2 would be Home and two Downs; an entry past the end
        // would stop at the last one.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < entry; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    static void Click(TAbColBitBtn* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

TEST_F(IOSelectTest, ShowsItsCaptionLabelsAndButtonsInPlace) {
    ShowForm();
    EXPECT_EQ(Form->windowTitle(), "Select MIDI Input/Output Device");
    EXPECT_EQ(Form->size(), QSize(290, 104));
    EXPECT_EQ(Form->Label2->text(), "Input");
    EXPECT_EQ(Form->Label2->pos(), QPoint(16, 12));
    EXPECT_EQ(Form->Label3->text(), "Output");
    EXPECT_EQ(Form->Label3->pos(), QPoint(8, 44));
    EXPECT_EQ(Form->MidiInputDevices->geometry().topLeft(), QPoint(48, 8));
    EXPECT_EQ(Form->MidiInputDevices->width(), 233);
    EXPECT_EQ(Form->MidiOutputDevices->geometry().topLeft(), QPoint(48, 40));
    EXPECT_FALSE(Form->MidiInputDevices->isEditable());
    EXPECT_EQ(Form->OKButton->Caption(), "OK");
    EXPECT_EQ(Form->OKButton->geometry(), QRect(8, 72, 81, 24));
    EXPECT_EQ(Form->CancelButton->Caption(), "Cancel");
    EXPECT_EQ(Form->CancelButton->geometry(), QRect(96, 72, 81, 24));
    EXPECT_TRUE(Form->font().italic());

    // The lists' face is the form's blue itself, not a shade of it.
    for (QComboBox* box : {Form->MidiInputDevices, Form->MidiOutputDevices}) {
        // A single pixel is sampled, halfway across and just below the top edge.
        const QImage face = box->grab().toImage();
        EXPECT_EQ(face.pixelColor(box->width() / 2, 2), QColor(0, 96, 192));
    }
}

TEST_F(IOSelectTest, ListsThePortsWithTheMapperFirstAndPreselectsTheDefaults) {
    ShowForm();
    EXPECT_EQ(Items(Form->MidiInputDevices), QStringList({"VS In", "Synth In"}));
    EXPECT_EQ(Items(Form->MidiOutputDevices),
              QStringList({"MIDI Mapper (first output: VS Out)", "VS Out"}));
    EXPECT_EQ(Form->MidiInputDevices->currentIndex(), 0);
    // The output list is one ahead of the port numbers: the stored default -1 is entry 0. Input
    // entries equal their port numbers, so the stored 0 is entry 0 as well.
    EXPECT_EQ(Form->MidiOutputDevices->currentIndex(), 0);
    EXPECT_TRUE(Driver.Events.isEmpty()); // showing the dialog opens nothing
}

TEST_F(IOSelectTest, OKConnectsTheChosenPairAndStoresIt) {
    struct TCase {
        int InputEntry;
        int OutputEntry;
        QStringList Opened;
        int StoredIn;
        int StoredOut;
    };
    // Output entry 1 is stored as port 0 and entry 0 as -1, though both open VS Out. Input entries
    // are stored unchanged.
    const TCase cases[] = {
        {0, 1, {"open output VS Out", "open input VS In"}, 0, 0},
        {1, 0, {"open output VS Out", "open input Synth In"}, 1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.StoredIn);
        // Reset closes the pair the previous row opened and then clears the log, so that the
        // events compared below are this row's alone.
        Reset();
        // Reset leaves the settings alone, so the counter is cleared by hand. The device numbers
        // stored by the first row remain, which does no harm as Choose starts from Home.
        Settings.Stored = 0;
        ShowForm();
        Choose(Form->MidiInputDevices, c.InputEntry);
        Choose(Form->MidiOutputDevices, c.OutputEntry);
        Click(Form->OKButton);
        // The output is opened before the input.
        EXPECT_EQ(Driver.Events, c.Opened);
        EXPECT_EQ(Driver.SentHex(), QStringList{"F0 01 7E F7"}); // the greeting
        EXPECT_EQ(Settings.InDevice, c.StoredIn);
        EXPECT_EQ(Settings.OutDevice, c.StoredOut);
        EXPECT_EQ(Settings.Stored, 1);
        EXPECT_EQ(Form->result(), TIOSelectForm::mrOk);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_TRUE(VS->FDevice.IsOpen());
    }
}

TEST_F(IOSelectTest, AStoredPortThatIsGoneSelectsNothingAndOKFailsWithTheDriversText) {
    // Only input ports 0 and 1 exist.
    Settings.InDevice = 5;
    ShowForm();
    EXPECT_EQ(Form->MidiInputDevices->currentIndex(), -1);
    Dialogs.Answer(TMsgResult::Cancel);
    Click(Form->OKButton);
    // The empty selection's index, -1, goes to the driver as the port number, and so appears in
    // the text.
    EXPECT_EQ(Dialogs.Asked(),
              QStringList{"MIDI input port: There is no MIDI input port number -1."});
    EXPECT_TRUE(Form->isVisible()); // still open for another choice
    // Neither port may stay open after a failure, even though a successful OK opens the output
    // first.
    EXPECT_FALSE(Driver.IsInputOpen(In));
    EXPECT_FALSE(Driver.IsOutputOpen(Out));
    EXPECT_EQ(Settings.Stored, 0);
    EXPECT_EQ(Settings.InDevice, 5);

    // Another choice then works.
    Choose(Form->MidiInputDevices, 0);
    Click(Form->OKButton);
    EXPECT_EQ(Settings.InDevice, 0);
    EXPECT_EQ(Form->result(), TIOSelectForm::mrOk);
}

// A stored output port that no longer exists preselects nothing; OK then asks for an output port
// instead of trying port -2, and leaves the ports as they were; a choice then connects.
TEST_F(IOSelectTest, NothingChosenForTheOutputAsksForAnOutputPort) {
    for (const int stored : {-2, 3, 2147483647}) {
        SCOPED_TRACE(stored);
        Reset();
        Connect(); // a pair that was open before the dialog
        Driver.Events.clear();
        Dialogs.Messages.clear();
        Settings.Stored = 0;
        Settings.OutDevice = stored;
        ShowForm();
        EXPECT_EQ(Form->MidiOutputDevices->currentIndex(), -1);
        Dialogs.Answer(TMsgResult::OK);
        Click(Form->OKButton);
        EXPECT_EQ(Dialogs.Asked(),
                  QStringList{"MIDI output port: " + TIOSelectForm::ChooseOutputText});
        EXPECT_EQ(Dialogs.Messages.back().Buttons, TMsgButtons::OK);
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Driver.Events.isEmpty()) << qPrintable(Driver.Events.join("; "));
        EXPECT_TRUE(VS->FDevice.IsOpen());
        EXPECT_EQ(Settings.Stored, 0);

        Choose(Form->MidiOutputDevices, 1);
        Click(Form->OKButton);
        EXPECT_EQ(Form->result(), TIOSelectForm::mrOk);
        EXPECT_EQ(Settings.OutDevice, 0);
        EXPECT_EQ(Settings.Stored, 1);
    }
}

TEST_F(IOSelectTest, RetryInTheBoxConnectsAndCloses) {
    ShowForm();
    // The failure applies to one attempt: the box is asked once, and the attempt after Retry
    // succeeds.
    Driver.FailInputOpen(In, "The port is in use by another program.");
    Dialogs.Answer(TMsgResult::Retry);
    Click(Form->OKButton);
    EXPECT_EQ(Dialogs.Asked(),
              QStringList{"MIDI input port: The port is in use by another program."});
    EXPECT_EQ(Form->result(), TIOSelectForm::mrOk);
    EXPECT_EQ(Settings.Stored, 1);
}

TEST_F(IOSelectTest, CancelAfterAFailedOKLeavesThePortsClosedAndTheSettingsAsTheyWere) {
    Connect(); // a pair that was open before the dialog
    // These differ from the defaults 0 and -1, and both ports exist, so the form preselects them
    // and OK needs no choice made first.
    Settings.InDevice = 1;
    Settings.OutDevice = 0;
    ShowForm();
    Driver.FailOutputOpen(Out, "Gone.");
    Dialogs.Answer(TMsgResult::Cancel);
    Click(Form->OKButton);
    // The failed attempt has already closed the pair that was open before, and Cancel does not
    // bring it back.
    EXPECT_FALSE(VS->FDevice.IsOpen());
    Click(Form->CancelButton);
    EXPECT_EQ(Form->result(), TIOSelectForm::mrCancel);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(Driver.IsInputOpen(In));
    EXPECT_FALSE(Driver.IsOutputOpen(Out));
    EXPECT_EQ(Settings.InDevice, 1);
    EXPECT_EQ(Settings.OutDevice, 0);
    EXPECT_EQ(Settings.Stored, 0);
}

TEST_F(IOSelectTest, CancelAndEscapeChangeNothing) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        Reset();
        ShowForm();
        // The selection is moved first, so that there is a choice to discard; moving it must not
        // open a port either.
        Choose(Form->MidiOutputDevices, 1);
        if (escape)
            QTest::keyClick(Form.get(), Qt::Key_Escape);
        else
            Click(Form->CancelButton);
        EXPECT_EQ(Form->result(), TIOSelectForm::mrCancel);
        EXPECT_FALSE(Form->isVisible());
        EXPECT_TRUE(Driver.Events.isEmpty());
        EXPECT_EQ(Settings.Stored, 0);
    }
}

// The mapper's entry reaches the first output port at every OK, not a port of the program's own
// that a second OK would make anew.
TEST_F(IOSelectTest, TheFirstEntryOpensTheFirstOutputPortAtEveryOK) {
    // There is no Reset between the runs: the second OK meets the pair that the first one left
    // open.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Driver.Events.clear();
        ShowForm();
        Click(Form->OKButton);
        // The filter drops the input's line and whatever closing the old pair records.
        EXPECT_EQ(Driver.Events.filter("open output"), QStringList{"open output VS Out"});
        // The stored value stays -1 and not the port actually opened, so the next form preselects
        // the mapper's entry again.
        EXPECT_EQ(Settings.OutDevice, -1);
        EXPECT_TRUE(VS->FDevice.IsOpen());
    }
}

// Port names as some systems give them, longer than the boxes are wide. The dialog keeps its size
// and the boxes theirs; each entry is whole in the opened list and in its tooltip, and the closed
// box's tooltip names the chosen entry whole.
TEST_F(IOSelectTest, LongPortNamesShowWholeInTheOpenListAndInTooltips) {
    Driver.AddInput("vs-sim in:Prophet VS simulator, MIDI input 128:0");
    Driver.AddOutput("vs-sim out:Prophet VS simulator, MIDI output 129:0");
    ShowForm();
    EXPECT_EQ(Form->size(), QSize(290, 104));
    for (QComboBox* box : {Form->MidiInputDevices, Form->MidiOutputDevices}) {
        SCOPED_TRACE(box == Form->MidiInputDevices ? "input" : "output");
        EXPECT_EQ(box->width(), 233);
        const QStringList items = Items(box);
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(box->itemData(i, Qt::ToolTipRole).toString(), items[i]);
        const auto shownTip = [box] {
            const QPoint at = box->rect().center();
            QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
            QApplication::sendEvent(box, &help);
            const QString tip = QToolTip::text();
            QToolTip::hideText();
            return tip;
        };
        for (int entry : {0, 2}) {
            Choose(box, entry);
            EXPECT_EQ(shownTip(), items[entry]) << "entry " << entry;
        }
        QAbstractItemView* list = box->view();
        ASSERT_GT(box->fontMetrics().horizontalAdvance(items[2]), box->width())
            << "the case needs a name longer than the box";
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(list->isVisible()) << "Alt+Down opens the list";
        EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0))
            << "the list is as wide as its longest entry";
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(list->isVisible());
    }
}

} // namespace
