#include "ShellTestSupport.h"

#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using PatchCommands = TShellTest;

// An old file is emptied on opening, and the destructor closes the file, so the bytes can be read
// back by name once this returns. A failed open ends this helper, not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a copy, so the temporary that Packed returns may be passed in.
QByteArray AsBytes(const TBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

TEST_F(PatchCommands, NewAndRandomAskBeforeReplacingEdits) {
    enum TAnswer { NotAsked, OK, Cancel };
    struct Case {
        const char* name;
        bool randomFirst;
        bool newPatch; // else Random patch
        TAnswer answer;
        bool replaced;
    };
    const std::vector<Case> cases = {
        {"New on the initial program asks nothing", false, true, NotAsked, true},
        {"Random on the initial program asks nothing", false, false, NotAsked, true},
        {"Random, then New asks; OK", true, true, OK, true},
        {"Random, then New asks; Cancel keeps it", true, true, Cancel, false},
        {"Random, then Random asks; Cancel keeps it", true, false, Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh initial program with no dialogs recorded, so the order of
        // the rows does not matter.
        Rebuild();
        if (c.randomFirst)
            VS->FEditBuffer.Randomize();
        // Taken after Randomize, since the Cancel rows compare with the edits and not with the
        // initial program.
        const TBytes before = Packed(VS->FEditBuffer);
        if (c.answer != NotAsked)
            Dialogs.Answer(c.answer == OK ? TMsgResult::OK : TMsgResult::Cancel);
        Choose(Form->File1, c.newPatch ? Form->NewProgram : Form->Random1);
        // OK and Cancel rows expect the same question; only the effect on the buffer tells them
        // apart.
        EXPECT_EQ(Dialogs.Asked(), c.answer == NotAsked
                                       ? QStringList()
                                       : QStringList{"Confirm: Discard changes to current patch?"});
        // "RANDOM" is looked for only where the buffer began as the initial program, so an earlier
        // Randomize cannot have left that name.
        if (!c.replaced)
            EXPECT_EQ(Packed(VS->FEditBuffer), before);
        else if (c.newPatch)
            EXPECT_TRUE(VS->FEditBuffer.IsInit() && VS->FEditBuffer.GetName() == "BASIC");
        else
            EXPECT_EQ(VS->FEditBuffer.GetName(), "RANDOM");
    }
}

TEST_F(PatchCommands, NewPatchIsSynchronisedWhenEnabled) {
    Connect();
    // New leaves the initial program in the buffer, so neither pass has a discard question to
    // answer.
    for (bool enabled : {false, true}) {
        Options->SynchronizeEnabled = enabled;
        Options->PatchWriteEnabled = enabled;
        Choose(Form->File1, Form->NewProgram);
        const QStringList sent = TakeSent();
        if (enabled) {
            ASSERT_EQ(sent.size(), 2);
            // 0x63 is 6 * 16 + 3 = 99, so the dump and the program change after it carry the same
            // number.
            EXPECT_TRUE(sent[0].startsWith("F0 01 0A 63 "));
            EXPECT_EQ(sent[1], "C0 63");
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
}

TEST_F(PatchCommands, OpenPatchTakesOnlyA164ByteFile) {
    const TVSProgram stored = NumberedProgram(42);
    struct Case {
        qint64 size;
        bool accepted;
    };
    // 163 and 165 lie on either side of the right size. 16400 is 100 * 164, so a whole number of
    // patches is refused too.
    const std::vector<Case> cases = {{0, false},     {163, false},    {164, true},
                                     {165, false},   {16399, false},  {16400, false},
                                     {16401, false}, {1 << 24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Rebuild();
        const QString path = TempPath(QString("patch-%1.tzp").arg(c.size));
        QByteArray bytes = AsBytes(Packed(stored));
        // Cuts or pads the same patch, so that the size is what differs: 0 leaves nothing, 163
        // drops the end and 165 ends in an added 0x03.
        bytes.resize(c.size, '\x03');
        WriteBytes(path, bytes);
        Dialogs.AnswerFile(path);
        // Only a refused file brings up a message box, so only then is an answer queued.
        if (!c.accepted)
            Dialogs.Answer(TMsgResult::OK);
        Choose(Form->File1, Form->LoadMenu);

        // Ends the test if no dialog came up, since the lines below index the first one.
        ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
        EXPECT_FALSE(Dialogs.FileDialogs[0].Save);
        EXPECT_EQ(Dialogs.FileDialogs[0].Title, "Open patch...");
        EXPECT_EQ(Dialogs.FileDialogs[0].Filter, "Tamrix patch (*.tzp)|*.tzp");
        EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExtension, "tzp");
        if (c.accepted) {
            EXPECT_TRUE(Dialogs.Messages.empty());
            EXPECT_EQ(Packed(VS->FEditBuffer), Packed(stored));
            EXPECT_EQ(VS->FEditBuffer.GetName(), ProgramName(42));
            EXPECT_EQ(VS->FProgramNumber, 99) << "the program number stays";
        } else {
            EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + InvalidPatch});
            EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::OKCancel);
            EXPECT_TRUE(VS->FEditBuffer.IsInit()) << "the edit buffer stays as it was";
        }
    }
}

TEST_F(PatchCommands, OpenPatchOffersThePreviousFileAndKeepsEditsOnAFailure) {
    // Not the initial program, so each Choose below begins with the discard question.
    VS->FEditBuffer = NumberedProgram(7);
    const TBytes before = Packed(VS->FEditBuffer);
    const QString missing = TempPath("gone.tzp");
    Dialogs.Answer(TMsgResult::OK); // discard
    Dialogs.AnswerFile(missing);
    Dialogs.Answer(TMsgResult::OK); // could not be read
    Choose(Form->File1, Form->LoadMenu);
    EXPECT_EQ(Dialogs.Asked(), QStringList({"Confirm: Discard changes to current patch?",
                                            "Error: " + missing + " could not be read."}));
    // Agreeing to discard does not clear the buffer by itself: with the file unreadable, the edits
    // are still there.
    EXPECT_EQ(Packed(VS->FEditBuffer), before);
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, "");

    Dialogs.Answer(TMsgResult::OK);
    Dialogs.AnswerFile(std::nullopt); // cancelled
    Choose(Form->File1, Form->LoadMenu);
    // The name is offered again although the file could not be read.
    EXPECT_EQ(Dialogs.FileDialogs[1].FileName, missing);
    EXPECT_EQ(Packed(VS->FEditBuffer), before);

    Dialogs.Answer(TMsgResult::Cancel); // discard? no: no file dialog
    Choose(Form->File1, Form->LoadMenu);
    // Still the two from before, as the list is not cleared within this test.
    EXPECT_EQ(Dialogs.FileDialogs.size(), 2u);
}

TEST_F(PatchCommands, SavePatchWritesTheEditBufferUnderItsName) {
    VS->FEditBuffer = NumberedProgram(12);
    const QString path = TempPath("twelve.tzp");
    Dialogs.AnswerFile(path);
    Choose(Form->File1, Form->SaveMenu);
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    EXPECT_TRUE(Dialogs.FileDialogs[0].Save);
    EXPECT_EQ(Dialogs.FileDialogs[0].Title, "Save patch...");
    // The patch name alone is suggested, without extension. For 12 it is "PAM": 12 / 26 is 0, an
    // A, and 12 % 26 is 12, an M.
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, QString::fromStdString(ProgramName(12)));
    EXPECT_EQ(Dialogs.FileDialogs[0].DefaultExtension, "tzp");
    EXPECT_EQ(FileBytes(path), AsBytes(Packed(VS->FEditBuffer)));
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(TakeSent().isEmpty()) << "nothing is sent";
}

TEST_F(PatchCommands, AFailedSaveSaysSoAndKeepsTheOldFile) {
    // 246 letters and ".tzp" make 250 characters, so a longer name beside it would pass the limit
    // of 255.
    const QString old = TempPath(QString(246, 'o') + ".tzp"); // no room for a temporary file
    WriteBytes(old, QByteArray(164, '\x01'));
    VS->FEditBuffer = NumberedProgram(3);
    for (const QString& path : {old, FilesPath()}) { // the second is a folder
        // Asked lists the messages kept so far, so the first path's error must go before the
        // second path is tried.
        Dialogs.Messages.clear();
        Dialogs.AnswerFile(path);
        Dialogs.Answer(TMsgResult::OK);
        Choose(Form->File1, Form->SaveMenu);
        EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + " could not be written."});
    }
    EXPECT_EQ(FileBytes(old), QByteArray(164, '\x01'));
}

// Scripted file dialogs, with the program's own message boxes.
class TRealMessageBoxes : public TScriptedDialogs {
public:
    // Only message boxes go to Qt. File dialogs are still answered from the script, so a test
    // reaches the box without working a file dialog.
    TMsgResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override {
        return FQt.MessageBox(text, caption, buttons, icon);
    }

private:
    TQtDialogs FQt;
};

TEST_F(PatchCommands, AFileNameWithMarkupIsShownAsItIs) {
    const QString path = TempPath("<b>x.tzp"); // no such file
    QString shown;
    // Starts as something other than the expected value, so PlainText can only come from the
    // label.
    Qt::TextFormat format = Qt::RichText;
    {
        TRealMessageBoxes dialogs;
        dialogs.AnswerFile(path);
        // Queued before Choose, which does not return while the box is open; the box's own event
        // loop runs it. The buffer is still the initial program, so no discard question comes up
        // ahead of the error.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_TRUE(label);
            shown = label->text();
            format = label->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        Choose(Form->File1, Form->LoadMenu);
    }
    // The dialogs object of the block above is gone, so the fixture's must be in place before
    // anything else asks.
    InstallDialogs(&Dialogs);
    EXPECT_EQ(shown, path + " could not be read.");
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(PatchCommands, ANameTypedWithoutExtensionGetsTzp) {
    TQtDialogs qtDialogs; // the real file dialog
    InstallDialogs(&qtDialogs);
    VS->FEditBuffer = NumberedProgram(5);
    const QString folder = FilesPath();
    QString shownName;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // The typed name has no folder, so the dialog must stand in the test's folder for the file
        // to land there.
        dialog->setDirectory(folder);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        // The suggested name has to be read before the field is cleared for typing.
        shownName = name->text();
        name->clear();
        QTest::keyClicks(name, "typed");
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // not accepted: the test fails rather than waits
            dialog->reject();
    });
    Choose(Form->File1, Form->SaveMenu);
    InstallDialogs(&Dialogs);
    EXPECT_EQ(shownName, QString::fromStdString(ProgramName(5)));
    EXPECT_TRUE(QFileInfo::exists(TempPath("typed.tzp")));
    EXPECT_FALSE(QFileInfo::exists(TempPath("typed")));
    EXPECT_EQ(FileBytes(TempPath("typed.tzp")), AsBytes(Packed(VS->FEditBuffer)));
}

// The extension is added before the dialog's own overwrite question, so "typed" for an existing
// typed.tzp asks first; No keeps the old file (and the dialog open, here then cancelled).
TEST_F(PatchCommands, ATypedNameOfAnExistingFileIsAskedAboutFirst) {
    TQtDialogs qtDialogs;
    InstallDialogs(&qtDialogs);
    VS->FEditBuffer = NumberedProgram(8);
    const QString existing = TempPath("typed.tzp");
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        // Written anew so that each pass starts from the old bytes, whatever the last one did.
        WriteBytes(existing, QByteArray(164, '\x01'));
        QString question;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->setDirectory(FilesPath());
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->clear();
            QTest::keyClicks(name, "typed");
            // Queued before Return is pressed: the question opens inside that key press and holds
            // it until a button is clicked.
            QTimer::singleShot(0, [&] { // the question, in the dialog's own message box
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // With no question up, the text stays empty and the check after Choose fails.
                if (!box)
                    return;
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QTest::keyClick(name, Qt::Key_Return);
            // After No the file dialog is still open, and Choose returns only once it is closed.
            if (dialog->isVisible())
                dialog->reject();
        });
        Choose(Form->File1, Form->SaveMenu);
        EXPECT_TRUE(question.contains("typed.tzp")) << qPrintable(question);
        EXPECT_EQ(FileBytes(existing),
                  replace ? AsBytes(Packed(VS->FEditBuffer)) : QByteArray(164, '\x01'));
    }
    InstallDialogs(&Dialogs);
}

} // namespace
