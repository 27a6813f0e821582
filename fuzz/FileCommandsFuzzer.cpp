// The patch and bank file commands ("Open patch...", "Download VS bank...") on a file of any
// bytes, through the main window with scripted dialogs.
//
// The file holds the input (a dump's body, see FuzzInput.h). Open patch: a file of 164 bytes
// becomes the edit buffer exactly, any other leaves the edit buffer as it was and says so in one
// message. Download bank: a file of 16400 bytes becomes the bank's 100 programs exactly (the
// transfer is then cancelled), any other leaves the bank as it was with one message.

#include "FuzzInput.h"
#include "app/BusyForm.h"
#include "app/MainForm.h"
#include "app/Options.h"
#include "app/RunObjects.h"
#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

struct TWorld {
    int Argc = 1;
    char Name[16] = "files_fuzzer";
    char* Argv[2] = {Name, nullptr};
    QApplication Application{(qputenv("QT_QPA_PLATFORM", "offscreen"), Argc), Argv};
    QTemporaryDir Folder; // the settings and the file, never the user's
    TScriptedDialogs Dialogs;
    TTestMidiDriver Driver;
    std::unique_ptr<TRunObjects> Run;
    QString Path;
    TVSProgram Edits; // an edit buffer that brings the discard question
    TVSProgramBank Bank;

    TWorld() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder.path());
        Run = std::make_unique<TRunObjects>(TPanelRows{}, TStartUp::Skip);
        Run->MainForm().Timer->stop();
        Run->Options().BankWriteEnabled = true;
        Run->Options().PatchWriteEnabled = true;
        Path = Folder.filePath(QStringLiteral("input"));
        Edits.Randomize([] { return 7; });
        for (TVSProgram& program : Bank.Programs)
            program.Randomize([] { return 3; });
        Bank.Name = "fuzz bank";
    }
};

// Built on the first input and never taken down: at exit Qt's own globals go first.
TWorld& World() {
    static TWorld* const world = new TWorld;
    return *world;
}

bool SameProgram(const TVSProgram& a, const TVSProgram& b) {
    return a.Name == b.Name && Packed(a) == Packed(b);
}

// Every question asked, and no scripted answer left over.
void ExpectAsked(TScriptedDialogs& dialogs, std::size_t questions, const QString& last) {
    FUZZ_CHECK(dialogs.Messages.size() == questions, "the questions and messages expected");
    FUZZ_CHECK(dialogs.Messages.back().Text == last, "the last message expected");
    FUZZ_CHECK(dialogs.MessageAnswers.empty() && dialogs.FileAnswers.empty(),
               "every scripted answer was taken");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TWorld& w = World();
    TMainForm& form = w.Run->MainForm();
    TProphetVS& vs = w.Run->Instrument();
    const std::span<const uint8_t> body = DumpBody(data, size);
    {
        QFile file(w.Path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly), "the input file is written");
        file.write(reinterpret_cast<const char*>(body.data()), qint64(body.size()));
    }
    const QString discard = QStringLiteral("Discard changes to current patch?");

    // Open patch.
    vs.FEditBuffer = w.Edits;
    w.Dialogs.Messages.clear();
    w.Dialogs.Answer(TMsgResult::OK); // discard
    w.Dialogs.AnswerFile(w.Path);
    const bool patch = body.size() == std::size_t(TVSProgram::DumpSize);
    if (!patch)
        w.Dialogs.Answer(TMsgResult::OK);
    form.LoadMenuClick();
    if (patch) {
        TVSProgram expected;
        expected.Unpack(body.data());
        FUZZ_CHECK(SameProgram(vs.FEditBuffer, expected), "a patch file becomes the edit buffer");
        ExpectAsked(w.Dialogs, 1, discard);
    } else {
        FUZZ_CHECK(SameProgram(vs.FEditBuffer, w.Edits), "a refused file changes nothing");
        ExpectAsked(w.Dialogs, 2,
                    w.Path + QStringLiteral(" does not appear to be a valid Tamrix patch file."));
    }

    // Download bank, cancelled as soon as the transfer window is open.
    vs.FEditBuffer = w.Edits;
    vs.FBank = w.Bank;
    w.Dialogs.Messages.clear();
    w.Dialogs.Answer(TMsgResult::OK); // replace all patches
    w.Dialogs.Answer(TMsgResult::OK); // discard
    w.Dialogs.AnswerFile(w.Path);
    const bool bank = body.size() == std::size_t(TVSProgramBank::ImageSize);
    if (bank)
        QTimer::singleShot(0, [&form] { form.FBusyForm->CancelButtonClick(nullptr); });
    else
        w.Dialogs.Answer(TMsgResult::OK);
    form.DownloadBankClick();
    if (bank) {
        TVSProgramBank expected = w.Bank;
        expected.Unpack(body.data());
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            FUZZ_CHECK(SameProgram(vs.FBank.Programs[p], expected.Programs[p]),
                       "a bank file becomes the bank's programs");
        FUZZ_CHECK(vs.FBank.Name == w.Bank.Name, "the bank keeps its name");
        ExpectAsked(w.Dialogs, 2, discard);
    } else {
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            FUZZ_CHECK(SameProgram(vs.FBank.Programs[p], w.Bank.Programs[p]),
                       "a refused file changes nothing");
        ExpectAsked(w.Dialogs, 3,
                    w.Path + QStringLiteral(" does not appear to be a valid Tamrix bank file."));
    }
    FUZZ_CHECK(form.FTransfer.FState == TTransferMachine::Idle, "no transfer is left running");
    return 0;
}
