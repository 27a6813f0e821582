#include "Fifo.h"
#include "ShellTestSupport.h"

#include "app/BusyForm.h"
#include "app/DebugPanel.h"
#include "controls/AbColBitBtn.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTest>

namespace {

using BankTransfer = TShellTest;

// The file holds the instrument's programs, program n in bytes 164 n to 164 n + 163.
void ExpectInstrumentsBank(const QByteArray& file, const TVSProgramBank& bank) {
    // The size comes first, since mid() past the end would only give shorter pieces. A failed
    // ASSERT leaves this helper but not the calling test. Program 2, for example, is compared with
    // bytes 328 to 491.
    ASSERT_EQ(file.size(), TVSProgramBank::ImageSize);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        const TBytes dump = Packed(bank.Programs[p]);
        EXPECT_EQ(file.mid(p * TVSProgram::DumpSize, TVSProgram::DumpSize),
                  QByteArray(reinterpret_cast<const char*>(dump.data()), TVSProgram::DumpSize))
            << "program " << p;
    }
}

// One tick sends the request for program 0, and Serve then carries the upload through program 99
// without another tick from the test. The file is chosen before the first request but written only
// at the end, so its contents are checked after Choose.
TEST_F(BankTransfer, WholeUploadIntoAFile) {
    Connect();
    const QString path = TempPath("upload.tzb");
    Dialogs.AnswerFile(path);
    QStringList wire;
    WhileModal([&] {
        EXPECT_TRUE(Form->FBusyForm && Form->FBusyForm->isVisible());
        EXPECT_EQ(Form->FBusyForm->windowTitle(), "Uploading VS bank...");
        Form->TimerTimer();
        Serve();
        wire = TakeSent();
    });
    Choose(Form->File1, Form->UploadBank);

    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(Dialogs.FileDialogs[0].Save);
    EXPECT_EQ(Dialogs.FileDialogs[0].Title, "Save bank as...");
    EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "Tamrix bank (*.tzb)|*.tzb");
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExtension, "tzb");
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, "");
    EXPECT_EQ(wire, QStringList{Request(0)} + UploadWire(0));
    ExpectInstrumentsBank(FileBytes(path), Instrument.Bank);
    EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(99));
    EXPECT_EQ(VS->FProgramNumber, 99);
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
    EXPECT_EQ(Form->FBusyForm, nullptr);
    EXPECT_TRUE(Dialogs.Messages.empty()) << "the initial program needs no question";
}

// An upload brings the programs faster than a screen shows them: the open panels show the latest
// at most once a frame and the last one when the upload ends; the monitor notes every one as it
// comes.
TEST_F(BankTransfer, AnUploadShowsItsProgramsOnThePanelsAtMostOnceAFrame) {
    struct TShowingPanel : TVSForm {
        std::vector<std::string> Shown; // the edit buffer's name at each ProgramReceived
        void ProgramReceived() override { Shown.push_back(ProphetVS->FEditBuffer.GetName()); }
    };
    Rows[TMainForm::FilterRow].Create = [] { return new TShowingPanel; };
    Rebuild();
    Connect();
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::FilterRow]);
    Choose(Form->EditMenu, Form->PanelMenus[TMainForm::DebugRow]);
    auto* panel = dynamic_cast<TShowingPanel*>(Form->FPanels[TMainForm::FilterRow]);
    ASSERT_TRUE(panel);
    TDebugPanel* monitor = Form->DebugPanel();
    ASSERT_TRUE(monitor);
    Dialogs.AnswerFile(TempPath("shown.tzb"));
    QElapsedTimer clock;
    WhileModal([&] {
        clock.start();
        Form->TimerTimer();
        Serve();
    });
    Choose(Form->File1, Form->UploadBank);
    const qint64 elapsed = clock.elapsed();

    ASSERT_FALSE(panel->Shown.empty());
    EXPECT_EQ(panel->Shown.back(), ProgramName(99)) << "the last program at the end";
    // One frame at least between two runs during the upload, one more run at its end.
    EXPECT_LE(qint64(panel->Shown.size()), elapsed / 16 + 1) << elapsed << " ms";
    // The monitor keeps its last lines: programs one after the other up to 99.
    QStringList noted;
    for (const QString& line : monitor->Lines())
        if (line.startsWith("RX: VS program #"))
            noted << line;
    ASSERT_GE(noted.size(), 3);
    for (qsizetype i = 0; i < noted.size(); ++i)
        EXPECT_EQ(noted[i],
                  QString::asprintf("RX: VS program #%d", int(99 - (noted.size() - 1 - i))));
}

TEST_F(BankTransfer, UploadCancelledAfter37WritesNoFile) {
    Connect();
    const QString path = TempPath("cancelled.tzb");
    Dialogs.AnswerFile(path);
    int progress = -1;
    WhileModal([&] {
        Form->TimerTimer();
        // Serve stops once programs 0 to 36 are in and program 37 has become the awaited one.
        Serve([&] { return Form->FTransfer.FUploadIndex == 37; });
        progress = Form->FBusyForm->Progress->value();
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
    });
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(progress, 37);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Cancelling keeps what has arrived: programs 0 to 36 stay in the bank, while number 37 is
    // still in its initial state.
    for (int p = 0; p < 37; ++p)
        EXPECT_EQ(VS->FBank.Programs[p].GetName(), ProgramName(p));
    EXPECT_TRUE(VS->FBank.Programs[37].IsInit());
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
    Serve(); // the answer to the last request comes after the end
    // The late dump is treated as an ordinary received program and fills the edit buffer, but the
    // idle transfer no longer stores it in the bank.
    EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(37));
    EXPECT_TRUE(VS->FBank.Programs[37].IsInit()) << "no transfer effect after the window closed";
}

// What arrives after Cancel but before the window has closed (a tick, the awaited dump) moves
// the upload no further.
TEST_F(BankTransfer, NothingHappensAfterCancelWhileTheWindowCloses) {
    Connect();
    Dialogs.AnswerFile(TempPath("cancelled.tzb"));
    QStringList afterCancel;
    WhileModal([&] {
        Form->TimerTimer();
        Serve([&] { return Form->FTransfer.FUploadIndex == 5; });
        // Silencing the instrument leaves the request for program 5 open, so that its dump can be
        // delivered by hand after the click on Cancel.
        Instrument.Answering = false;
        Serve(); // the request for program 5 reaches the instrument, which keeps its answer
        TakeSent();
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
        Driver.DeliverSysex(In, Instrument.SingleDump(5, Instrument.Bank.Programs[5]));
        Pump();
        // Forty ticks span two retry periods of twenty, so a retry that survived the Cancel would
        // show up as a second Request(5).
        for (int tick = 0; tick < 40; ++tick)
            Form->TimerTimer();
        afterCancel = TakeSent();
    });
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(afterCancel, QStringList{ProgramChange(5)}) << "no further request";
    EXPECT_TRUE(VS->FBank.Programs[5].IsInit());
    EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(5)) << "shown like any received program";
}

TEST_F(BankTransfer, ALostAnswerIsAskedForAgainAfterTwentyTicks) {
    Connect();
    const QString path = TempPath("retried.tzb");
    Dialogs.AnswerFile(path);
    WhileModal([&] {
        Instrument.Answering = false;
        Form->TimerTimer();
        Serve();
        EXPECT_EQ(TakeSent(), QStringList{Request(0)});
        // The request went out on the tick before this loop. Ticks 1 to 19 stay silent and the
        // twentieth, after the loop, repeats the request; the sent lines are taken in between so
        // that each check sees just its own span.
        for (int tick = 1; tick < 20; ++tick)
            Form->TimerTimer();
        EXPECT_TRUE(TakeSent().isEmpty());
        Form->TimerTimer();
        EXPECT_EQ(TakeSent(), QStringList{Request(0)});
        Instrument.Answering = true;
        Serve();
    });
    Choose(Form->File1, Form->UploadBank);
    ExpectInstrumentsBank(FileBytes(path), Instrument.Bank);
}

TEST_F(BankTransfer, AForeignDumpDoesNotAdvanceTheUpload) {
    Connect();
    const QString path = TempPath("foreign.tzb");
    Dialogs.AnswerFile(path);
    const TVSProgram foreign = NumberedProgram(500);
    QStringList wire;
    WhileModal([&] {
        Form->TimerTimer();
        Serve([&] { return Form->FTransfer.FUploadIndex == 10; });
        TakeSent();
        // The user calls up program 57 on the instrument while program 10 is awaited.
        const std::vector<uint8_t> dump = Instrument.SingleDump(57, foreign);
        Driver.DeliverSysex(In, dump);
        Pump();
        // Dump 57 does not match the awaited program 10, so index and progress stay where they
        // are, although the edit buffer takes the program and a program change goes out.
        EXPECT_EQ(Form->FTransfer.FUploadIndex, 10);
        EXPECT_EQ(Form->FBusyForm->Progress->value(), 10);
        EXPECT_EQ(Packed(VS->FEditBuffer), Packed(foreign)) << "shown like any received program";
        EXPECT_EQ(TakeSent(), QStringList{ProgramChange(57)});
        // The request for program 10 is still open, so serving it resumes the upload without a
        // second request; UploadWire(10) is the traffic that follows it.
        Serve();
        wire = TakeSent();
    });
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(wire, UploadWire(10));
    ExpectInstrumentsBank(FileBytes(path), Instrument.Bank);
}

// The instrument sends its whole bank 30 programs into an upload: the file holds exactly the
// answers to the upload's requests, and so does the bank afterwards.
TEST_F(BankTransfer, ABankDumpDuringAnUploadDoesNotMixIntoTheFile) {
    Connect();
    const QString path = TempPath("mixed.tzb");
    Dialogs.AnswerFile(path);
    TSimInstrument other;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        other.Bank.Programs[p] = NumberedProgram(300 + p);
    WhileModal([&] {
        Form->TimerTimer();
        Serve([&] { return Form->FTransfer.FUploadIndex == 30; });
        Driver.DeliverSysex(In, other.BankDump(), 256);
        Pump();
        EXPECT_EQ(Packed(VS->FBank.Programs[0]), Packed(other.Bank.Programs[0]))
            << "the bank dump is taken as any other";
        Serve();
    });
    Choose(Form->File1, Form->UploadBank);
    // Programs 0 to 29 had been answered before the bank dump arrived and replaced the bank's
    // contents. They come out right in file and bank only if the upload's answers outlive that
    // replacement.
    ExpectInstrumentsBank(FileBytes(path), Instrument.Bank);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_EQ(Packed(VS->FBank.Programs[p]), Packed(Instrument.Bank.Programs[p])) << p;
}

// After 100 programs a file that cannot be written (a folder that does not exist, a FIFO) brings
// the error and the save dialog again, offering the name that failed, until a file is written or
// the dialog is cancelled.
TEST_F(BankTransfer, AnUploadWhoseFileCannotBeWrittenOffersTheSaveDialogAgain) {
    const QString missing = TempPath("no such folder/upload.tzb");
    const QString fifoPath = TempPath("fifo.tzb");
    // Opening a FIFO for writing normally waits for a reader, so a save that simply opened this
    // path could hang; the end of the test checks that nothing blocked.
    TFifo fifo(fifoPath);
    const QString good = TempPath("upload.tzb");
    // The cancelled pass has to come first: it expects that the good file does not exist, and the
    // second pass creates it.
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "then a file that can be written" : "then cancelled");
        Rebuild();
        Connect();
        // The answers are used in order: the first name, OK to its error, the second name, OK to
        // its error, then either a writable name or a cancelled dialog (nullopt).
        Dialogs.AnswerFile(missing);
        Dialogs.Answer(TMsgResult::OK);
        Dialogs.AnswerFile(fifoPath);
        Dialogs.Answer(TMsgResult::OK);
        Dialogs.AnswerFile(saved ? std::optional<QString>(good) : std::nullopt);
        WhileModal([&] {
            Form->TimerTimer();
            Serve();
        });
        Choose(Form->File1, Form->UploadBank);
        EXPECT_EQ(Dialogs.Asked(), QStringList({"Error: " + missing + " could not be written.",
                                                "Error: " + fifoPath + " could not be written."}));
        ASSERT_EQ(Dialogs.FileDialogs.size(), 3u);
        EXPECT_EQ(Dialogs.FileDialogs[0].FileName, "");
        for (std::size_t d = 1; d < 3; ++d) {
            EXPECT_TRUE(Dialogs.FileDialogs[d].Save);
            EXPECT_EQ(Dialogs.FileDialogs[d].Title, "Save bank as...");
            EXPECT_EQ(Dialogs.FileDialogs[d].DefaultExtension, "tzb");
        }
        EXPECT_EQ(Dialogs.FileDialogs[1].FileName, missing);
        EXPECT_EQ(Dialogs.FileDialogs[2].FileName, fifoPath);
        if (saved)
            ExpectInstrumentsBank(FileBytes(good), Instrument.Bank);
        else
            EXPECT_FALSE(QFileInfo::exists(good));
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            EXPECT_EQ(Packed(VS->FBank.Programs[p]), Packed(Instrument.Bank.Programs[p])) << p;
    }
    EXPECT_FALSE(fifo.Blocked());
    // The path must still be a FIFO, which rules out that the save put a regular file in its
    // place.
    EXPECT_TRUE(IsFifo(fifoPath));
}

TEST_F(BankTransfer, UploadAsksBeforeItReplacesEdits) {
    Connect();
    // Random contents count as edits and so bring up the question. Cancel there ends the command
    // before a file dialog appears.
    VS->FEditBuffer.Randomize();
    Dialogs.Answer(TMsgResult::Cancel);
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(Dialogs.Asked(), QStringList{"Confirm: Discard changes to current patch?"});
    EXPECT_TRUE(Dialogs.FileDialogs.empty());

    // Now the question is passed but the file dialog is cancelled (nullopt). The count of one
    // covers both runs, and no request has gone out because the file is chosen before the transfer
    // starts.
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(std::nullopt);
    Choose(Form->File1, Form->UploadBank);
    EXPECT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(TakeSent().isEmpty());
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
}

// Writes a bank file of programs 200 to 299 and connects the instrument before each test. Write
// permission for bank and patches is switched on, since the download refuses to start if either is
// off.
class BankDownload : public TShellTest {
protected:
    TVSProgramBank FileBank;
    QString Path;

    void SetUp() override {
        TShellTest::SetUp();
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            FileBank.Programs[p] = NumberedProgram(200 + p);
        QByteArray image(TVSProgramBank::ImageSize, '\0');
        FileBank.Pack(reinterpret_cast<uint8_t*>(image.data()));
        Path = TempPath("download.tzb");
        QFile file(Path);
        // A fatal failure in SetUp keeps the test body from running. The local QFile closes, and
        // so flushes, when SetUp returns, before a test reads the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        Options->BankWriteEnabled = true;
        Options->PatchWriteEnabled = true;
        Connect();
    }
};

TEST_F(BankDownload, OneProgramPerTickThenProgram99IsRequested) {
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(Path);
    WhileModal([&] {
        EXPECT_EQ(Form->FBusyForm->windowTitle(), "Downloading VS bank...");
        for (int tick = 0; tick < 100; ++tick) {
            Form->TimerTimer();
            // Taking the log on each tick shows that exactly one dump goes out per tick; program 0
            // leaves on the first and the bar then stands at 1.
            EXPECT_EQ(TakeSent(), QStringList{DumpLine(tick, FileBank.Programs[tick])});
            EXPECT_EQ(Form->FBusyForm->Progress->value(), tick + 1);
        }
        Serve();
    });
    Choose(Form->File1, Form->DownloadBank);
    EXPECT_EQ(Dialogs.Asked(), QStringList{ReplaceAll});
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_FALSE(Dialogs.FileDialogs[0].Save);
    EXPECT_EQ(Dialogs.FileDialogs[0].Title, "Download bank...");
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExtension, "tzb");
    // The 100 dumps were taken inside the loop, so what remains is the closing request. Its answer
    // fills the edit buffer with program 99 as the instrument now holds it.
    EXPECT_EQ(TakeSent(), QStringList{Request(99)});
    Serve();
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_EQ(Packed(Instrument.Bank.Programs[p]), Packed(FileBank.Programs[p])) << p;
    EXPECT_EQ(Packed(VS->FEditBuffer), Packed(FileBank.Programs[99]));
}

// A program that cannot be sent (here the output port fails every send) is tried again 20 ticks
// after each attempt, until it goes out or the user cancels.
TEST_F(BankDownload, AProgramThatCannotBeSentIsTriedAgainEveryTwentyTicks) {
    // The port stays listed and only its sends fail, in contrast to the removed port of the next
    // test, which ends the download.
    Driver.FailSends(Out, "The port has gone.");
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(Path);
    WhileModal([&] {
        for (int tick = 0; tick < 45; ++tick) // attempts on ticks 0, 20 and 40
            Form->TimerTimer();
        EXPECT_EQ(Form->FBusyForm->Progress->value(), 0);
        // Sending works again from tick 45, but the last attempt was on tick 40, so ticks 45 to 59
        // stay silent and tick 60 sends program 0.
        Driver.FailSends(Out, "");
        for (int tick = 45; tick < 60; ++tick)
            Form->TimerTimer();
        EXPECT_TRUE(TakeSent().isEmpty());
        Form->TimerTimer();
        EXPECT_EQ(TakeSent(), QStringList{DumpLine(0, FileBank.Programs[0])});
        EXPECT_EQ(Form->FBusyForm->Progress->value(), 1);
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
    });
    Choose(Form->File1, Form->DownloadBank);
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
    Form->TimerTimer();
    EXPECT_TRUE(TakeSent().isEmpty()) << "nothing more, and no request after the cancel";
}

// The instrument's port vanishes during the download: the download ends with a message instead
// of trying for ever, and nothing more goes out.
TEST_F(BankDownload, AnInstrumentThatHasGoneEndsTheDownloadWithAMessage) {
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(Path);
    Dialogs.Answer(TMsgResult::OK); // the error
    WhileModal([&] {
        for (int tick = 0; tick < 10; ++tick)
            Form->TimerTimer();
        Driver.RemoveOutput(Out);
        // A few ticks are allowed for noticing the loss. The visibility check stops the ticking as
        // soon as the window has closed, and the limit of five keeps a download that does not end
        // from looping here.
        for (int tick = 0; tick < 5 && Form->FBusyForm->isVisible(); ++tick)
            Form->TimerTimer();
    });
    Choose(Form->File1, Form->DownloadBank);
    EXPECT_EQ(TakeSent().size(), 10);
    EXPECT_EQ(Dialogs.Asked().mid(Dialogs.Asked().size() - 1),
              QStringList{"Error: The instrument could not be reached."});
    EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
    Form->TimerTimer();
    EXPECT_TRUE(TakeSent().isEmpty());
}

TEST_F(BankDownload, CancelledHalfwaySendsNothingMore) {
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(Path);
    WhileModal([&] {
        for (int tick = 0; tick < 30; ++tick)
            Form->TimerTimer();
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
    });
    Choose(Form->File1, Form->DownloadBank);
    // Thirty ticks give thirty dumps. A request for program 99 after the cancel would make it 31.
    EXPECT_EQ(TakeSent().size(), 30);
    Form->TimerTimer();
    EXPECT_TRUE(TakeSent().isEmpty());
}

TEST_F(BankDownload, NoProgramGoesOutAfterCancelWhileTheWindowCloses) {
    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(Path);
    QStringList afterCancel;
    WhileModal([&] {
        for (int tick = 0; tick < 10; ++tick)
            Form->TimerTimer();
        TakeSent();
        QTest::mouseClick(Form->FBusyForm->CancelButton, Qt::LeftButton);
        Form->TimerTimer(); // due in the same turn of the event loop
        afterCancel = TakeSent();
        EXPECT_EQ(Form->FBusyForm->Progress->value(), 10);
    });
    Choose(Form->File1, Form->DownloadBank);
    EXPECT_TRUE(afterCancel.isEmpty());
    EXPECT_TRUE(TakeSent().isEmpty()) << "and no request of program 99";
}

// Open patch and Download bank share the one open dialog, which offers the file of its last run.
TEST_F(BankDownload, TheOpenDialogOffersTheFileOfItsPreviousRun) {
    // The bank file is refused as a patch, yet the dialog had already accepted its name, so that
    // name is what the download offers next.
    Dialogs.AnswerFile(Path);
    Dialogs.Answer(TMsgResult::OK); // not a patch file
    Choose(Form->File1, Form->LoadMenu);
    Dialogs.Answer(TMsgResult::OK); // replace all patches
    Dialogs.AnswerFile(std::nullopt);
    Choose(Form->File1, Form->DownloadBank);
    ASSERT_EQ(Dialogs.FileDialogs.size(), 2u);
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, "");
    const TFileDialogSetup& download = Dialogs.FileDialogs[1];
    EXPECT_FALSE(download.Save);
    EXPECT_EQ(download.Title, "Download bank...");
    EXPECT_EQ(download.Filter, "Tamrix bank (*.tzb)|*.tzb");
    EXPECT_EQ(download.DefaultExtension, "tzb");
    EXPECT_EQ(download.FileName, Path);
    EXPECT_TRUE(TakeSent().isEmpty());
}

TEST_F(BankDownload, QuestionsBeforeTheDownload) {
    struct Case {
        const char* name;
        bool bankWrite;
        bool patchWrite;
        bool randomEdits;
        std::vector<TMsgResult> answers;
        QStringList asked;
        bool fileDialog;
    };
    const QString discard = "Confirm: Discard changes to current patch?";
    // Together the rows fix the order of the checks: bank writing, patch writing, the warning
    // about replacing all patches, unsaved edits, then the file dialog. With both switches off and
    // edits present, only the bank message appears.
    const std::vector<Case> cases = {
        {"bank writing off", false, true, false, {TMsgResult::OK}, {BankDisabled}, false},
        {"bank writing off, edits", false, true, true, {TMsgResult::OK}, {BankDisabled}, false},
        {"patch writing off", true, false, false, {TMsgResult::OK}, {PatchDisabled}, false},
        {"both off: bank writing first",
         false,
         false,
         true,
         {TMsgResult::OK},
         {BankDisabled},
         false},
        {"warning cancelled", true, true, true, {TMsgResult::Cancel}, {ReplaceAll}, false},
        {"discard cancelled",
         true,
         true,
         true,
         {TMsgResult::OK, TMsgResult::Cancel},
         {ReplaceAll, discard},
         false},
        {"both OK",
         true,
         true,
         true,
         {TMsgResult::OK, TMsgResult::OK},
         {ReplaceAll, discard},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        Connect();
        Options->BankWriteEnabled = c.bankWrite;
        Options->PatchWriteEnabled = c.patchWrite;
        if (c.randomEdits)
            VS->FEditBuffer.Randomize();
        for (TMsgResult answer : c.answers)
            Dialogs.Answer(answer);
        if (c.fileDialog)
            Dialogs.AnswerFile(std::nullopt);
        Choose(Form->File1, Form->DownloadBank);
        EXPECT_EQ(Dialogs.Asked(), c.asked);
        EXPECT_EQ(Dialogs.FileDialogs.size(), c.fileDialog ? 1u : 0u);
        EXPECT_TRUE(TakeSent().isEmpty());
        if (!c.bankWrite || !c.patchWrite) {
            EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OK);
            EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Exclamation);
        }
    }
}

TEST_F(BankDownload, AFileOfAnotherSizeIsRefused) {
    // A valid image has 100 times 164 = 16400 bytes. The sizes tried are an empty file, a single
    // program, one byte too few and one too many.
    for (qint64 size : {0, 164, 16399, 16401}) {
        SCOPED_TRACE(size);
        Rebuild();
        Options->BankWriteEnabled = true;
        const QString path = TempPath(QString("bank-%1.tzb").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, '\x02'));
        // Closed by hand, because the command below reads the file while this object still exists
        // and buffered bytes might not have been written yet.
        file.close();
        Dialogs.Answer(TMsgResult::OK);
        Dialogs.AnswerFile(path);
        Dialogs.Answer(TMsgResult::Cancel);
        Choose(Form->File1, Form->DownloadBank);
        EXPECT_EQ(
            Dialogs.Asked(),
            QStringList({ReplaceAll,
                         "Error: " + path + " does not appear to be a valid Tamrix bank file."}));
        for (const TVSProgram& program : VS->FBank.Programs)
            ASSERT_TRUE(program.IsInit()) << "the bank stays as it was";
        EXPECT_EQ(Form->FTransfer.FState, TTransferMachine::Idle);
    }
}

} // namespace
