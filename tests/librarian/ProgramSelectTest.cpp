// The program select panel through the main window, on the test MIDI driver with the simulated
// instrument answering: its displays and name boxes, both sides' buttons, the copies, the bank
// transfers into and out of its bank, the clipboard text, its system-exclusive files and the
// question before its changed bank is lost.

#include "tests/app/Fifo.h"
#include "tests/app/ShellTestSupport.h"

#include "app/BusyForm.h"
#include "controls/AbColBitBtn.h"
#include "controls/KelvoButton.h"
#include "controls/Palette.h"
#include "librarian/LEDDigit.h"
#include "librarian/ProgramSelect.h"
#include "librarian/SysexFile.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The questions in the form Dialogs.Asked() lists them, caption before text. They are compared
// literally, the two spaces in the second one included.
const QString Discard = "Confirm: Discard changes to current patch?";
const QString DiscardBank = "Confirm: The bank has changed.  Discard it?";
QByteArray Bytes(const TBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool Same(const TVSProgram& a, const TVSProgram& b) {
    return Packed(a) == Packed(b) && a.GetName() == b.GetName();
}

// The environment variable wins over the folder compiled in. Unset and empty both fall back to
// that folder, since qEnvironmentVariable() gives an empty string for either.
QString RealPath(const QString& name) {
    const QString overridden = qEnvironmentVariable("TAMRIX_REAL_DATA");
    return (overridden.isEmpty() ? QString::fromUtf8(TAMRIX_REAL_DATA) : overridden) + "/" + name;
}

// A failed ASSERT leaves only this helper, which has to return void for it; the calling test goes
// on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << qPrintable(path);
}

// The two digits a display shows, a blank as a space.
QString Shown(const TLEDDigit& tens, const TLEDDigit& units) {
    // Finds the digit by comparing the lit segments with those of 0 to 9. A pattern that belongs
    // to no digit becomes '?', so a wrong display fails the comparison instead of passing for a
    // blank.
    const auto digit = [](const TLEDDigit& led) {
        for (unsigned d = 0; d < 10; ++d)
            if (led.Segments() != 0 && led.Segments() == SevenSegments(d))
                return QChar('0' + char(d));
        return led.Segments() == 0 ? QChar(' ') : QChar('?');
    };
    return QString(digit(tens)) + digit(units);
}

class ProgramSelect : public TShellTest {
protected:
    TProgramSelectPanel* Panel = nullptr;

    void SetUp() override {
        TShellTest::SetUp();
        Start();
    }
    // Room for the whole panel, the instrument connected, the panel opened from the Edit menu.
    void Start() {
        Form->resize(1100, 800);
        Pump();
        Connect();
        Panel = OpenPanel();
        ASSERT_TRUE(Panel);
    }
    // Start() sets Panel anew, so widgets have to be reached through Panel again afterwards and
    // not through pointers taken before.
    void Restart() {
        Rebuild();
        Start();
    }
    // Gives null when the row holds no panel or one of another type. It does not set Panel; a test
    // that reopens the panel has to store the result itself.
    TProgramSelectPanel* OpenPanel() {
        Choose(Form->EditMenu, Form->PanelMenus[TMainForm::ProgramSelectRow]);
        Pump();
        return dynamic_cast<TProgramSelectPanel*>(Form->FPanels[TMainForm::ProgramSelectRow]);
    }

    // A left click where the widget is: whatever lies on top there gets it.
    static void Click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
        Pump();
    }
    void ClickPC(int n) { Click(Panel->FProgramButtons[n]); }
    // The VS button, and the instrument's answer.
    void CallUp(int n) {
        Click(Panel->FVSButtons[n]);
        // The click only sends the request; until the answer is served, the VS side keeps what it
        // showed before.
        Serve();
    }
    void Type(const QString& keys) {
        QTest::keyClicks(Panel->PCName, keys);
        Pump();
    }

    // A program of the panel's bank that is not the initial program, put there by a copy.
    void CopyIntoSlot(int slot, int vsProgram) {
        // Both selections must be made before the copy, because the cover would otherwise take the
        // click. Besides filling the slot, this leaves it selected, leaves the VS side on
        // vsProgram, puts that program into the edit buffer and marks the bank as changed, which
        // later questions depend on.
        CallUp(vsProgram);
        ClickPC(slot);
        Click(Panel->UploadOne);
    }

    // The "Copy" buttons that the cover leaves to be clicked.
    bool Uncovered(QWidget* copy) const {
        // The button's place is carried into the panel's coordinates, the ones the cover's
        // geometry is compared in. A single common pixel counts as covered.
        const QRect place(copy->mapTo(Panel, QPoint(0, 0)), copy->size());
        return !Panel->HidePanel->geometry().intersects(place);
    }

    void LoadFile(const QString& path) {
        Dialogs.AnswerFile(path);
        Click(Panel->LoadSysex);
    }
    QString SaveFile(const QString& name) {
        const QString path = TempPath(name);
        Dialogs.AnswerFile(path);
        Click(Panel->SaveSysex);
        return path;
    }
    // Runs `steps` in the transfer window's modal loop once it is up: a command chosen from a
    // menu lets queued calls run before the command itself does.
    void WhileTransferRuns(std::function<void()> steps) {
        QTimer::singleShot(0, Form, [this, steps] {
            if (Form->FBusyForm)
                steps();
            else
                WhileTransferRuns(steps);
        });
    }
    void ExpectBankUnchanged(const TVSProgramBank& before) {
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[p], before.Programs[p])) << p;
    }
};

TEST_F(ProgramSelect, TheFormAndItsButtons) {
    EXPECT_EQ(Panel->windowTitle(), "Program Select");
    EXPECT_EQ(Panel->size(), QSize(603, 373));
    EXPECT_TRUE(Panel->OpensCentred());
    EXPECT_EQ(Panel->FState.FPCBankPtr, &Panel->FState.FPCBank);
    for (int n = 0; n < TVSProgramBank::ProgramCount; ++n) {
        TKelvoButton* pc = Panel->FProgramButtons[n];
        TKelvoButton* vs = Panel->FVSButtons[n];
        EXPECT_EQ(pc->objectName(), QString::asprintf("Program%02d", n));
        EXPECT_EQ(vs->objectName(), QString::asprintf("KelvoButton%d", n < 32 ? n + 1 : n + 3));
        EXPECT_EQ(pc->geometry(), QRect(7 + 18 * (n % 10), 7 + 18 * (n / 10), 17, 17));
        EXPECT_EQ(vs->geometry(), QRect(415 + 18 * (n % 10), 7 + 18 * (n / 10), 17, 17));
        for (TKelvoButton* button : {pc, vs}) {
            EXPECT_EQ(button->Caption(), QString::number(n));
            EXPECT_EQ(button->Color(), clFace);
            EXPECT_TRUE(button->Flat());
            EXPECT_TRUE(button->Font().bold() && button->Font().italic());
        }
        EXPECT_EQ(pc->FontColor(), clGray);
        EXPECT_EQ(vs->FontColor(), clWhite);
    }
    struct Command {
        QWidget* widget;
        QRect place;
        QString caption;
    };
    for (const Command& c : std::vector<Command>{
             {Panel->KelvoButton103, {230, 134, 141, 21}, "Download All"},
             {Panel->UploadAll, {230, 165, 141, 21}, "Upload All"},
             {Panel->LoadSysex, {6, 232, 67, 27}, "Load Sysex"},
             {Panel->SaveSysex, {118, 232, 67, 27}, "Save Sysex"},
             {Panel->DownloadOne, {15, -1, 35, 21}, "Copy"},
             {Panel->UploadOne, {15, 30, 35, 21}, "Copy"},
         }) {
        EXPECT_EQ(c.widget->geometry(), c.place) << qPrintable(c.caption);
        EXPECT_EQ(static_cast<TKelvoButton*>(c.widget)->Caption(), c.caption);
    }
    EXPECT_EQ(Panel->Button1->text(), "Save");
    EXPECT_EQ(Panel->Button1->geometry(), QRect(376, 208, 97, 49));
    EXPECT_EQ(Panel->CopyOnePanel->geometry(), QRect(268, 47, 65, 52));
    EXPECT_EQ(Panel->PCName->geometry(), QRect(192, 104, 72, 22));
    EXPECT_EQ(Panel->VSName->geometry(), QRect(337, 104, 72, 22));
    EXPECT_EQ(Panel->PCName->maxLength(), 8);
    EXPECT_TRUE(Panel->VSName->isReadOnly());
    EXPECT_TRUE(TakeSent().isEmpty()) << "opening sends nothing";
}

// The cover, the displays and the name boxes for each combination of the two selections.
TEST_F(ProgramSelect, TheDisplayFollowsBothSelections) {
    struct Case {
        const char* name;
        int pc;        // -1: none
        bool pcFilled; // the selected PC program is not the initial program
        int vs;        // -1: none
        int cover;     // HidePanel's height
        bool upper;    // DownloadOne uncovered
        bool lower;    // UploadOne uncovered
        const char* pcShown;
        const char* vsShown;
    };
    const std::vector<Case> cases = {
        {"no selection", -1, false, -1, 89, false, false, "  ", "  "},
        {"PC 7, initial", 7, false, -1, 89, false, false, "07", "  "},
        {"PC 7, filled", 7, true, -1, 89, false, false, "07", "  "},
        {"VS 42", -1, false, 42, 89, false, false, "  ", "42"},
        {"PC 7 initial, VS 42", 7, false, 42, 57, false, true, "07", "42"},
        {"PC 7 filled, VS 42", 7, true, 42, 25, true, true, "07", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.pcFilled)
            Panel->FState.FPCBank.Programs[7] = NumberedProgram(70);
        if (c.vs >= 0)
            CallUp(c.vs);
        if (c.pc >= 0)
            ClickPC(c.pc);
        EXPECT_EQ(Panel->HidePanel->height(), c.cover);
        EXPECT_EQ(Uncovered(Panel->DownloadOne), c.upper);
        EXPECT_EQ(Uncovered(Panel->UploadOne), c.lower);
        EXPECT_EQ(Shown(*Panel->PCProgramLED1, *Panel->PCProgramLED2), c.pcShown);
        EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), c.vsShown);
        EXPECT_EQ(Panel->PCName->text(), c.pcFilled ? "PCS" : "");
        EXPECT_EQ(Panel->PCName->isEnabled(), c.pcFilled);
        EXPECT_EQ(Panel->VSName->text(),
                  c.vs >= 0 ? QString::fromStdString(ProgramName(c.vs)) : "");
        EXPECT_EQ(Panel->VSName->isEnabled(), c.vs >= 0);
    }
}

TEST_F(ProgramSelect, AProgramDifferingOnlyInItsNameCountsAsEmpty) {
    Panel->FState.FPCBank.Programs[3].SetName("RENAMED");
    CallUp(42);
    ClickPC(3);
    EXPECT_EQ(Panel->HidePanel->height(), 57);
    EXPECT_EQ(Panel->PCName->text(), "");
    EXPECT_FALSE(Panel->PCName->isEnabled());
    const QString path = SaveFile("renamed.syx");
    EXPECT_EQ(FileBytes(path).size(), 0);
}

// A VS button asks for its program; the dump that answers shows on the VS side, and becomes the
// edit buffer like any received program. A dump nobody asked for leaves the VS side alone.
TEST_F(ProgramSelect, AVSButtonCallsItsProgramUp) {
    Instrument.Answering = false;
    Click(Panel->FVSButtons[42]);
    EXPECT_EQ(TakeSent(), QStringList{Request(42)});
    EXPECT_EQ(Panel->FState.FVSIndex, -1) << "nothing changes until the answer";
    EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), "  ");

    Driver.DeliverSysex(In, Instrument.SingleDump(42, Instrument.Bank.Programs[42]), 256);
    Pump();
    EXPECT_EQ(Panel->FState.FVSIndex, 42);
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, Instrument.Bank.Programs[42]));
    EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), "42");
    EXPECT_EQ(Panel->VSName->text(), QString::fromStdString(ProgramName(42)));
    EXPECT_TRUE(Same(VS->FEditBuffer, Instrument.Bank.Programs[42]));
    EXPECT_EQ(TakeSent(), QStringList{ProgramChange(42)});

    // The user selects program 5 on the instrument: the edit buffer follows, the VS side not.
    Instrument.Answering = true;
    Driver.DeliverShort(In, 0xC0, 5);
    Serve();
    EXPECT_TRUE(Same(VS->FEditBuffer, Instrument.Bank.Programs[5]));
    EXPECT_EQ(Panel->FState.FVSIndex, 42);
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, Instrument.Bank.Programs[42]));

    // Every button asks for the program of its own number.
    for (int n : {0, 31, 32, 33, 99}) {
        TakeSent();
        Click(Panel->FVSButtons[n]);
        EXPECT_EQ(TakeSent().value(0), Request(n)) << n;
        Serve();
        EXPECT_EQ(Panel->FState.FVSIndex, n);
    }
}

// A slow instrument answers after the next click: the VS side ends on the program asked for last,
// which the lower Copy then stores; each dump still becomes the edit buffer and selects its
// program on the instrument.
TEST_F(ProgramSelect, TheVSSideTakesTheAnswerToTheLastClickOnly) {
    Click(Panel->FVSButtons[20]);
    Click(Panel->FVSButtons[30]);
    Serve();
    EXPECT_EQ(TakeSent(),
              QStringList({Request(20), Request(30), ProgramChange(20), ProgramChange(30)}));
    EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), "30");
    EXPECT_EQ(Panel->VSName->text(), QString::fromStdString(ProgramName(30)));
    EXPECT_TRUE(Same(VS->FEditBuffer, Instrument.Bank.Programs[30]));
    ClickPC(5);
    Click(Panel->UploadOne);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[5], Instrument.Bank.Programs[30]));

    // Dumps in every order, by hand: only the awaited program's dump is taken, once.
    struct Case {
        const char* name;
        std::vector<int> clicks, dumps;
        int shown; // -1: the VS side stays blank
    };
    const std::vector<Case> cases = {
        {"the answers in reverse", {20, 30}, {30, 20}, 30},
        {"only the earlier click answered", {20, 30}, {20}, -1},
        {"a dump nobody asked for, then the answer", {42}, {5, 42}, 42},
        {"the answer, then a dump of another program", {42}, {42, 5}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Instrument.Answering = false;
        for (int n : c.clicks)
            Click(Panel->FVSButtons[n]);
        for (int n : c.dumps) {
            Driver.DeliverSysex(In, Instrument.SingleDump(uint8_t(n), Instrument.Bank.Programs[n]),
                                256);
            Pump();
            EXPECT_TRUE(Same(VS->FEditBuffer, Instrument.Bank.Programs[n])) << n;
        }
        EXPECT_EQ(Panel->FState.FVSIndex, c.shown);
        EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2),
                  c.shown < 0 ? QString("  ") : QString::asprintf("%02d", c.shown));
        if (c.shown >= 0) {
            EXPECT_TRUE(Same(Panel->FState.FVSProgram, Instrument.Bank.Programs[c.shown]));
        }
    }
}

// A click that the instrument never answered waits no longer once another request has gone out:
// the whole-bank upload's dumps, program 77 among them, leave the VS side blank.
TEST_F(ProgramSelect, AnUnansweredClickTakesNoDumpOfTheShellsUpload) {
    Instrument.Answering = false;
    Click(Panel->FVSButtons[77]);
    Serve();
    Instrument.Answering = true;
    const QString path = TempPath("upload.tzb");
    Dialogs.AnswerFile(path);
    WhileTransferRuns([&] {
        Form->TimerTimer();
        Serve();
    });
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(FileBytes(path).size(), TVSProgramBank::ImageSize) << "the upload completed";
    EXPECT_EQ(Panel->FState.FVSIndex, -1);
    EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), "  ");
    EXPECT_EQ(Panel->VSName->text(), "");

    CallUp(12);
    EXPECT_EQ(Shown(*Panel->VSProgramLED1, *Panel->VSProgramLED2), "12");
}

TEST_F(ProgramSelect, APCButtonSelectsTheProgramOfItsOwnNumber) {
    for (int n : {0, 9, 10, 55, 99}) {
        ClickPC(n);
        EXPECT_EQ(Panel->FState.FPCIndex, n);
        EXPECT_EQ(Shown(*Panel->PCProgramLED1, *Panel->PCProgramLED2),
                  QString::asprintf("%02d", n));
    }
    // The button's number, whatever its caption says.
    Panel->FProgramButtons[12]->SetCaption("garbage");
    ClickPC(12);
    EXPECT_EQ(Panel->FState.FPCIndex, 12);
    EXPECT_TRUE(TakeSent().isEmpty());
}

TEST_F(ProgramSelect, TheClipboardTextOfTheSelectedProgram) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text shows whether the button left the clipboard alone.
    clipboard->setText("kept");
    Click(Panel->Button1);
    EXPECT_EQ(clipboard->text(), "kept") << "no PC program selected";

    ClickPC(0);
    Click(Panel->Button1);
    const QString initial = clipboard->text();
    // 164 packed bytes, each as two hex digits and a space: 164 * 3 = 492. The last byte has its
    // space too, which Hex() does not give and the comparison below adds.
    EXPECT_EQ(initial.size(), 492);
    EXPECT_TRUE(initial.startsWith("04 00 08 05 01 02 03 ")) << qPrintable(initial.left(30));
    EXPECT_TRUE(initial.endsWith(' '));
    EXPECT_FALSE(initial.contains('\n'));
    EXPECT_EQ(initial, Hex(Packed(TVSProgram())) + " ");

    const auto factory = RealDump("factory-bank-set1.syx");
    if (!factory)
        GTEST_SKIP() << "the real dumps are not here";
    LoadFile(RealPath("factory-bank-set1.syx"));
    ClickPC(7);
    Click(Panel->Button1);
    // The programs follow a header of 4 bytes, 164 bytes each. Program 7 therefore takes the bytes
    // from 4 + 1148 = 1152 up to, but not including, 1316.
    const TBytes compbass(factory->begin() + 4 + 7 * 164, factory->begin() + 4 + 8 * 164);
    EXPECT_EQ(clipboard->text(), Hex(compbass) + " ");
}

TEST_F(ProgramSelect, SaveSysexWritesTheProgramsThatAreNotInitial) {
    // A bank of initial programs still makes a file, one without any bytes.
    QString path = SaveFile("empty.syx");
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    const TFileDialogSetup& setup = Dialogs.FileDialogs[0];
    EXPECT_TRUE(setup.Save);
    EXPECT_EQ(setup.Title, "Save Sysex...");
    EXPECT_EQ(setup.Filter, "SYSEX files (*.syx)|*.SYX");
    EXPECT_EQ(setup.DefaultExtension, "syx");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(FileBytes(path).size(), 0);

    // Slot 10 is filled before slot 3, so the expected order below shows that the file goes by
    // slot number and not by the order of the copies.
    CopyIntoSlot(10, 60);
    CopyIntoSlot(3, 61);
    path = SaveFile("two.syx");
    EXPECT_EQ(FileBytes(path), Bytes(SingleDump(3, Instrument.Bank.Programs[61])) +
                                   Bytes(SingleDump(10, Instrument.Bank.Programs[60])));
    // Two single-program dumps of 169 bytes each.
    EXPECT_EQ(FileBytes(path).size(), 338);

    Dialogs.AnswerFile(std::nullopt);
    Click(Panel->SaveSysex);
    // The two files are those saved above, empty.syx and two.syx.
    EXPECT_EQ(QDir(FilesPath()).entryList(QDir::Files).size(), 2) << "a cancel creates no file";
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// A file that cannot be written (no room for the temporary file beside it, a folder, a FIFO) is
// told; the old file stays whole, and the bank stays changed, so that closing still asks.
TEST_F(ProgramSelect, AFailedSaveSaysSoAndKeepsTheOldFile) {
    CopyIntoSlot(3, 61);
    const QString old = TempPath(QString(246, 'o') + ".syx");
    WriteBytes(old, QByteArray(169, '\x01'));
    const QString fifo = TempPath("fifo.syx");
    TFifo pipe(fifo);
    for (const QString& path : {old, FilesPath(), fifo}) {
        Dialogs.Messages.clear();
        Dialogs.AnswerFile(path);
        Dialogs.Answer(TMsgResult::OK);
        Click(Panel->SaveSysex);
        EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + " could not be written."});
        EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Exclamation);
    }
    EXPECT_EQ(FileBytes(old), QByteArray(169, '\x01'));
    EXPECT_FALSE(pipe.Blocked());
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_TRUE(Panel->FState.FBankChanged);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[3], Instrument.Bank.Programs[61]));
}

TEST_F(ProgramSelect, TheNameBoxRenamesOnTheUsersEditsOnly) {
    CopyIntoSlot(3, 61); // "PCJ"
    Panel->FState.FBankChanged = false;
    ASSERT_EQ(Panel->PCName->text(), "PCJ");
    Panel->PCName->setFocus();
    Panel->PCName->setCursorPosition(1);
    Type("8");
    EXPECT_EQ(Panel->FState.FPCBank.Programs[3].GetName(), "P CJ") << "8 is no letter of a name";
    EXPECT_EQ(Panel->PCName->text(), "P CJ");
    EXPECT_EQ(Panel->PCName->cursorPosition(), 2);
    EXPECT_TRUE(Panel->FState.FBankChanged);
    Panel->PCName->setCursorPosition(4);
    Type("x5!");
    EXPECT_EQ(Panel->FState.FPCBank.Programs[3].GetName(), "P CJX5 ");
    EXPECT_EQ(Panel->PCName->cursorPosition(), 7);
    Type("abc");
    EXPECT_EQ(Panel->FState.FPCBank.Programs[3].GetName(), "P CJX5 A")
        << "eight characters at most";

    // Moving the selection to an initial program empties the box and renames nothing.
    CopyIntoSlot(4, 62);
    ClickPC(5);
    EXPECT_EQ(Panel->PCName->text(), "");
    ClickPC(3);
    EXPECT_EQ(Panel->PCName->text(), "P CJX5 A");
    ClickPC(4);
    EXPECT_EQ(Panel->FState.FPCBank.Programs[3].GetName(), "P CJX5 A");
    EXPECT_EQ(Panel->FState.FPCBank.Programs[4].GetName(), ProgramName(62));
    EXPECT_EQ(Panel->FState.FPCBank.Programs[5].GetName(), "BASIC");
}

TEST_F(ProgramSelect, TheLowerCopyPutsTheVSProgramIntoTheSelectedSlot) {
    ClickPC(3);
    Click(Panel->UploadOne); // covered, and no VS program
    EXPECT_TRUE(Panel->FState.FPCBank.Programs[3].IsInit());
    CallUp(42);
    TakeSent();
    Click(Panel->UploadOne);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[3], Instrument.Bank.Programs[42]));
    EXPECT_EQ(Panel->FProgramButtons[3]->FontColor(), clWhite);
    EXPECT_EQ(Panel->FProgramButtons[4]->FontColor(), clGray);
    EXPECT_EQ(Panel->PCName->text(), QString::fromStdString(ProgramName(42)));
    EXPECT_EQ(Panel->HidePanel->height(), 25);
    EXPECT_TRUE(Panel->FState.FBankChanged);
    EXPECT_TRUE(TakeSent().isEmpty()) << "nothing goes to the instrument";
}

TEST_F(ProgramSelect, TheUpperCopyWritesThePCProgramIntoTheInstrument) {
    CopyIntoSlot(3, 61);
    CallUp(42);
    TakeSent();
    const TVSProgram copied = Panel->FState.FPCBank.Programs[3];
    Options->PatchWriteEnabled = false;
    Dialogs.Answer(TMsgResult::OK);
    Click(Panel->DownloadOne);
    EXPECT_EQ(Dialogs.Asked(), QStringList{PatchDisabled});
    EXPECT_TRUE(TakeSent().isEmpty());
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, Instrument.Bank.Programs[42]));

    Options->PatchWriteEnabled = true;
    Click(Panel->DownloadOne);
    EXPECT_EQ(TakeSent(), QStringList{DumpLine(42, copied)});
    Serve();
    EXPECT_TRUE(Same(Instrument.Bank.Programs[42], copied)) << "the instrument took it";
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, copied));
    EXPECT_EQ(Panel->VSName->text(), QString::fromStdString(ProgramName(61)));
    EXPECT_EQ(Dialogs.Messages.size(), 1u);

    // A program that cannot be sent leaves the VS side as the instrument holds it.
    CopyIntoSlot(4, 7);
    CallUp(43);
    Driver.FailSends(Out, "The port has gone.");
    Click(Panel->DownloadOne);
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, Instrument.Bank.Programs[43]));
}

TEST_F(ProgramSelect, UploadAllGathersTheInstrumentsProgramsIntoTheBank) {
    const TVSProgramBank instrumentsBankBefore = VS->FBank;
    CallUp(42); // the VS side stays what it showed
    TakeSent();
    QStringList wire;
    WhileModal([&] {
        ASSERT_TRUE(Form->FBusyForm);
        EXPECT_EQ(Form->FBusyForm->windowTitle(), "Uploading VS bank...");
        Form->TimerTimer();
        EXPECT_EQ(TakeSent(), QStringList{Request(0)});
        Serve([&] { return Form->FTransfer.FUploadIndex == 50; });
        EXPECT_EQ(Form->FBusyForm->Progress->value(), 50);
        Serve();
        wire = TakeSent();
    });
    Dialogs.Answer(TMsgResult::OK); // the edit buffer holds program 42
    Click(Panel->UploadAll);
    EXPECT_EQ(Dialogs.Asked(), QStringList{Discard});
    EXPECT_EQ(wire, UploadWire(0));
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[p], Instrument.Bank.Programs[p])) << p;
        EXPECT_EQ(Panel->FProgramButtons[p]->FontColor(), clWhite) << p;
        EXPECT_TRUE(Same(VS->FBank.Programs[p], instrumentsBankBefore.Programs[p]))
            << "the instrument object's bank is not the panel's: " << p;
    }
    EXPECT_TRUE(Same(VS->FEditBuffer, Instrument.Bank.Programs[99]));
    EXPECT_EQ(Panel->FState.FVSIndex, 42);
    EXPECT_TRUE(Panel->FState.FBankChanged);
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
}

// A cancelled upload changes nothing of the bank: its programs, its filled slots and its changed
// state stay as they were, and Save Sysex writes what the bank held before. Cancelled before the
// first program came, after 18 and with only the last one missing; on a bank as a file left it
// and on one changed since.
TEST_F(ProgramSelect, ACancelledUploadLeavesTheBankAsItWas) {
    struct Case {
        const char* name;
        int arrived;      // programs uploaded before the cancel
        bool changedBank; // a copy into slot 70 after the file was loaded
    };
    const std::vector<Case> cases = {
        {"none arrived", 0, false},
        {"18 arrived", 18, false},
        {"18 arrived, the bank changed", 18, true},
        {"99 arrived, the bank changed", 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        QByteArray file;
        for (int slot : {3, 10, 60})
            file += Bytes(SingleDump(uint8_t(slot), NumberedProgram(200 + slot)));
        const QString loaded = TempPath("three.syx");
        WriteBytes(loaded, file);
        LoadFile(loaded);
        if (c.changedBank) {
            CopyIntoSlot(70, 5);
            file += Bytes(SingleDump(70, Instrument.Bank.Programs[5]));
        }
        CallUp(42); // an edit buffer that the upload asks about
        const TVSProgramBank before = Panel->FState.FPCBank;
        std::vector<TColor> colours;
        for (const TKelvoButton* button : Panel->FProgramButtons)
            colours.push_back(button->FontColor());
        TakeSent();

        if (c.changedBank)
            Dialogs.Answer(TMsgResult::Yes); // the bank has changed
        Dialogs.Answer(TMsgResult::OK);      // the edit buffer
        WhileModal([&] {
            Form->TimerTimer();
            Serve([&] { return Form->FTransfer.FUploadIndex == c.arrived; });
            QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
        });
        Click(Panel->UploadAll);
        EXPECT_EQ(Dialogs.Asked(),
                  c.changedBank ? QStringList({DiscardBank, Discard}) : QStringList{Discard});
        EXPECT_EQ(Form->FTransfer.FUploadIndex, c.arrived);
        Serve(); // the answer to the last request comes after the end

        ExpectBankUnchanged(before);
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            EXPECT_EQ(Panel->FProgramButtons[p]->FontColor(), colours[std::size_t(p)]) << p;
        EXPECT_EQ(Panel->FState.FBankChanged, c.changedBank);
        EXPECT_EQ(FileBytes(SaveFile("saved.syx")), file);
    }
}

TEST_F(ProgramSelect, UploadAllAsksBeforeAnythingIsLost) {
    // `answers` are given to the questions in turn, and `asked` is the complete list of questions
    // expected. `runs` says whether the busy form should come up.
    struct Case {
        const char* name;
        bool changedBank, editedPatch;
        std::vector<TMsgResult> answers;
        QStringList asked;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"nothing to lose", false, false, {}, {}, true},
        {"the bank: No", true, false, {TMsgResult::No}, {DiscardBank}, false},
        {"the bank: Yes", true, false, {TMsgResult::Yes}, {DiscardBank}, true},
        {"the patch: Cancel", false, true, {TMsgResult::Cancel}, {Discard}, false},
        {"both: Yes, Cancel",
         true,
         true,
         {TMsgResult::Yes, TMsgResult::Cancel},
         {DiscardBank, Discard},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.changedBank)
            CopyIntoSlot(0, 5);
        // Set either way, and after the copy, because CopyIntoSlot() leaves program 5 in the edit
        // buffer. Without Init() the case that changes only the bank would also be asked about the
        // patch.
        if (c.editedPatch)
            VS->FEditBuffer.Randomize();
        else
            VS->FEditBuffer.Init();
        TakeSent();
        for (TMsgResult answer : c.answers)
            Dialogs.Answer(answer);
        bool ran = false;
        // Only a case that should run has steps waiting for the busy form. They cancel at once,
        // since the start is all that matters here.
        if (c.runs)
            WhileModal([&] {
                ran = true;
                QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
            });
        Click(Panel->UploadAll);
        EXPECT_EQ(Dialogs.Asked(), c.asked);
        EXPECT_EQ(ran, c.runs);
        if (!c.runs) {
            EXPECT_TRUE(TakeSent().isEmpty());
        }
    }
}

TEST_F(ProgramSelect, DownloadAllWritesTheBankIntoTheInstrument) {
    const auto factory = RealDump("factory-bank-set1.syx");
    if (factory)
        LoadFile(RealPath("factory-bank-set1.syx"));
    else
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            Panel->FState.FPCBank.Programs[p] = NumberedProgram(500 + p);
    const TVSProgramBank bank = Panel->FState.FPCBank;
    CallUp(42);
    TakeSent();
    Options->BankWriteEnabled = true;
    Options->PatchWriteEnabled = true;
    Dialogs.Answer(TMsgResult::OK); // replace all patches
    Dialogs.Answer(TMsgResult::OK); // the edit buffer holds program 42
    WhileModal([&] {
        EXPECT_EQ(Form->FBusyForm->windowTitle(), "Downloading VS bank...");
        for (int tick = 0; tick < 100; ++tick) {
            Form->TimerTimer();
            EXPECT_EQ(TakeSent(), QStringList{DumpLine(tick, bank.Programs[tick])}) << tick;
            EXPECT_EQ(Form->FBusyForm->Progress->value(), tick + 1);
        }
        Serve();
    });
    Click(Panel->KelvoButton103);
    EXPECT_EQ(Dialogs.Asked(), QStringList({ReplaceAll, Discard}));
    EXPECT_EQ(TakeSent(), QStringList{Request(99)});
    Serve();
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_TRUE(Same(Instrument.Bank.Programs[p], bank.Programs[p])) << p;
    EXPECT_TRUE(Same(VS->FEditBuffer, bank.Programs[99]));
    EXPECT_TRUE(Same(Panel->FState.FVSProgram, bank.Programs[42]))
        << "the VS side shows what it holds";
    EXPECT_EQ(Panel->VSName->text(), QString::fromStdString(bank.Programs[42].GetName()));
}

TEST_F(ProgramSelect, DownloadAllOnlyWhileWritingIsEnabled) {
    struct Case {
        bool bankWrite, patchWrite;
        QString warning;
    };
    // With both options off only the bank's warning appears, so that option is looked at first.
    for (const Case& c : std::vector<Case>{{false, true, BankDisabled},
                                           {true, false, PatchDisabled},
                                           {false, false, BankDisabled}}) {
        Dialogs.Messages.clear();
        Options->BankWriteEnabled = c.bankWrite;
        Options->PatchWriteEnabled = c.patchWrite;
        Dialogs.Answer(TMsgResult::OK);
        Click(Panel->KelvoButton103);
        EXPECT_EQ(Dialogs.Asked(), QStringList{c.warning});
        EXPECT_TRUE(TakeSent().isEmpty());
    }
    // Cancelled after 30 programs: nothing more goes out, and no request of program 99.
    Options->BankWriteEnabled = true;
    Options->PatchWriteEnabled = true;
    Dialogs.Answer(TMsgResult::OK);
    WhileModal([&] {
        for (int tick = 0; tick < 30; ++tick)
            Form->TimerTimer();
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
    });
    Click(Panel->KelvoButton103);
    // Thirty ticks make thirty dumps. A request for program 99 would be the thirty-first message.
    EXPECT_EQ(TakeSent().size(), 30);
    // One more tick after the cancel shows that the transfer has ended and is not just paused.
    Form->TimerTimer();
    EXPECT_TRUE(TakeSent().isEmpty());
}

// Every real bank, as the instrument sent it and as a run of single programs that Save Sysex
// wrote of it, loads program for program; and the single-program dump of the initial program.
TEST_F(ProgramSelect, LoadSysexReadsTheRealBanks) {
    if (!RealDump("single-basic.syx"))
        GTEST_SKIP() << "the real dumps are not here";
    for (const char* name : {"factory-bank-set1.syx", "factory-bank-biterrors.syx",
                             "rom-cart-bank.syx", "user-bank-cary.syx", "cart-a1-garbled.syx"}) {
        SCOPED_TRACE(name);
        Restart();
        const TBytes file = *RealDump(name);
        LoadFile(RealPath(name));
        EXPECT_EQ(Dialogs.FileDialogs.back().Title, "");
        EXPECT_EQ(Dialogs.FileDialogs.back().Filter, "");
        EXPECT_FALSE(Dialogs.FileDialogs.back().Save);
        TVSProgramBank bank;
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
            bank.Programs[p].Unpack(file.data() + 4 + p * TVSProgram::DumpSize);
            EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[p], bank.Programs[p])) << p;
            EXPECT_EQ(Panel->FProgramButtons[p]->FontColor(), clWhite) << p;
        }
        EXPECT_FALSE(Panel->FState.FBankChanged);

        const QString run = SaveFile("run.syx");
        Restart();
        LoadFile(run);
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
            EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[p], bank.Programs[p])) << p;
            EXPECT_EQ(Panel->FProgramButtons[p]->FontColor(),
                      bank.Programs[p].IsInit() ? clGray : clWhite)
                << p;
        }
        EXPECT_TRUE(Dialogs.Messages.empty());
    }
    Restart();
    LoadFile(RealPath("single-basic.syx"));
    EXPECT_EQ(Panel->FState.FPCBank.Programs[0].GetName(), "BASIC");
    EXPECT_EQ(Panel->FProgramButtons[0]->FontColor(), clWhite);
    EXPECT_EQ(Panel->FProgramButtons[1]->FontColor(), clGray);
}

// A loaded file is the panel's bank: the programs it does not carry are initial again.
TEST_F(ProgramSelect, LoadSysexReplacesTheBank) {
    CopyIntoSlot(3, 61);
    CopyIntoSlot(8, 62);
    ClickPC(8);
    const QString path = TempPath("one.syx");
    WriteBytes(path, Bytes(SingleDump(8, Instrument.Bank.Programs[70])));
    Dialogs.Answer(TMsgResult::Yes);
    LoadFile(path);
    EXPECT_EQ(Dialogs.Asked(), QStringList{DiscardBank});
    EXPECT_TRUE(Panel->FState.FPCBank.Programs[3].IsInit());
    EXPECT_EQ(Panel->FProgramButtons[3]->FontColor(), clGray);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[8], Instrument.Bank.Programs[70]));
    EXPECT_EQ(Panel->PCName->text(), QString::fromStdString(ProgramName(70)));
    EXPECT_FALSE(Panel->FState.FBankChanged);

    // No keeps the changed bank and opens no dialog.
    CopyIntoSlot(3, 61);
    Dialogs.Answer(TMsgResult::No);
    Click(Panel->LoadSysex);
    EXPECT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[3], Instrument.Bank.Programs[61]));
    Dialogs.AnswerFile(std::nullopt);
    Dialogs.Answer(TMsgResult::Yes);
    Click(Panel->LoadSysex);
    EXPECT_TRUE(Same(Panel->FState.FPCBank.Programs[3], Instrument.Bank.Programs[61]))
        << "cancelled";
}

TEST_F(ProgramSelect, LoadSysexRefusesWhatIsNoProgramFile) {
    TVSProgramBank bank;
    bank.Programs[4] = NumberedProgram(4);
    const QByteArray one = Bytes(SingleDump(4, bank.Programs[4]));
    QByteArray foreign = one;
    foreign[1] = 0x43; // another manufacturer's message
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"a truncated program", one.left(168)},
        {"a truncated bank", Bytes(BankDump(bank)).left(16404)},
        {"a foreign message among programs", one + foreign},
        {"a huge file", QByteArray(4 << 20, '\0')},
        {"just over the largest run", QByteArray(SysexFileLimit + 1, '\0')},
    };
    if (const auto waves = RealDump("factory-waves.syx"))
        cases.push_back({"the instrument's waves", Bytes(*waves)});
    CopyIntoSlot(9, 19);
    Panel->FState.FBankChanged = false;
    const TVSProgramBank before = Panel->FState.FPCBank;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs.Messages.clear();
        const QString path = TempPath(QString(c.name).replace(' ', '-') + ".syx");
        WriteBytes(path, c.bytes);
        Dialogs.Answer(TMsgResult::OK);
        LoadFile(path);
        EXPECT_EQ(Dialogs.Asked(),
                  QStringList{"Error: " + path + " is not a Prophet VS system-exclusive file."});
        EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OK);
        ExpectBankUnchanged(before);
        EXPECT_EQ(Panel->FProgramButtons[9]->FontColor(), clWhite);
    }
    // What cannot be read at all: a folder, a FIFO, a file that is not there.
    const QString fifo = TempPath("fifo.syx");
    TFifo pipe(fifo);
    for (const QString& path : {FilesPath(), fifo, TempPath("missing.syx")}) {
        Dialogs.Messages.clear();
        Dialogs.Answer(TMsgResult::OK);
        LoadFile(path);
        EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + " could not be read."});
        ExpectBankUnchanged(before);
    }
    EXPECT_FALSE(pipe.Blocked());
}

TEST_F(ProgramSelect, ClosingAChangedBankAsksFirst) {
    // Unchanged: nothing is asked.
    Panel->parentWidget()->close();
    Pump();
    EXPECT_EQ(Form->FPanels[TMainForm::ProgramSelectRow], nullptr);
    EXPECT_TRUE(Dialogs.Messages.empty());

    // Reopened: a new bank of initial programs and no selection.
    Panel = OpenPanel();
    ASSERT_TRUE(Panel);
    EXPECT_EQ(Panel->FState.FPCIndex, -1);
    EXPECT_EQ(Panel->FState.FVSIndex, -1);
    for (const TVSProgram& program : Panel->FState.FPCBank.Programs)
        EXPECT_TRUE(program.IsInit() && program.GetName() == "BASIC");

    CopyIntoSlot(3, 61);
    Dialogs.Answer(TMsgResult::No);
    Panel->parentWidget()->close();
    Pump();
    EXPECT_EQ(Dialogs.Asked(), QStringList{DiscardBank});
    EXPECT_EQ(Form->FPanels[TMainForm::ProgramSelectRow], Panel) << "kept open";

    // Saved, it closes without a question.
    SaveFile("kept.syx");
    Panel->parentWidget()->close();
    Pump();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Form->FPanels[TMainForm::ProgramSelectRow], nullptr);

    Panel = OpenPanel();
    CopyIntoSlot(3, 61);
    Dialogs.Answer(TMsgResult::Yes);
    Panel->parentWidget()->close();
    Pump();
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Form->FPanels[TMainForm::ProgramSelectRow], nullptr);
}

// Leaving the program discards the bank as well: the question comes before the patch's.
TEST_F(ProgramSelect, LeavingTheProgramWithAChangedBankAsksFirst) {
    CopyIntoSlot(3, 61); // the edit buffer holds program 61
    // One answer is enough: No to the bank ends the attempt before the patch is asked about.
    Dialogs.Answer(TMsgResult::No);
    Choose(Form->File1, Form->ExitMenu);
    EXPECT_EQ(Dialogs.Asked(), QStringList{DiscardBank});
    EXPECT_TRUE(Form->isVisible());
    // A refused exit must not have begun to shut anything down, the connection included.
    EXPECT_TRUE(VS->FDevice.IsOpen());

    Dialogs.Answer(TMsgResult::Yes);
    Dialogs.Answer(TMsgResult::OK);
    Choose(Form->File1, Form->ExitMenu);
    // The list runs over both attempts: the bank's question from the refused one, then both
    // questions from the one that goes through.
    EXPECT_EQ(Dialogs.Asked(), QStringList({DiscardBank, DiscardBank, Discard}));
    EXPECT_FALSE(Form->isVisible());
}

} // namespace
