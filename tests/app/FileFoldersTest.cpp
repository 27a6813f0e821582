// Where the file dialogs open: they are told of a file only once it was opened and read, or
// written whole, through the main window's patch commands and the librarian's file buttons; and
// the program's own dialog, after a save that failed, opens where the last file was saved, not in
// the failed file's folder.

#include "ShellTestSupport.h"

#include "controls/KelvoButton.h"
#include "librarian/ProgramSelect.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << qPrintable(path);
}

// An old file whose name leaves no room for the temporary file that a save over it writes first.
QString Unwritable(const QString& folder, const char* extension) {
    const QString path = folder + "/" + QString(246, 'o') + "." + extension;
    WriteBytes(path, "old");
    return path;
}

class FileFolders : public TShellTest {
protected:
    TProgramSelectPanel* Librarian() {
        Choose(Form->EditMenu, Form->PanelMenus[TMainForm::ProgramSelectRow]);
        Pump();
        return dynamic_cast<TProgramSelectPanel*>(Form->FPanels[TMainForm::ProgramSelectRow]);
    }
    static void Click(QWidget* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        Pump();
    }
};

TEST_F(FileFolders, OnlyAFileOpenedOrSavedIsReported) {
    Form->resize(1100, 800);
    TProgramSelectPanel* librarian = Librarian();
    ASSERT_TRUE(librarian);
    const QString patch = TempPath("patch.tzp"), shortPatch = TempPath("short.tzp");
    WriteBytes(patch, QByteArray(TVSProgram::DumpSize, '\0'));
    WriteBytes(shortPatch, QByteArray(10, '\0'));
    enum TCommand { OpenPatch, SavePatch, LoadSysex, SaveSysex };
    struct TCase {
        const char* Name;
        TCommand Command;
        QString Path;
        bool Fails; // a message tells the failure
        bool Used;
    };
    const TCase cases[] = {
        {"a patch saved", SavePatch, TempPath("saved.tzp"), false, true},
        {"a patch not saved for want of room", SavePatch, Unwritable(FilesPath(), "tzp"), true,
         false},
        {"a patch saved over a folder", SavePatch, FilesPath(), true, false},
        {"a patch opened", OpenPatch, patch, false, true},
        {"a patch that is not there", OpenPatch, TempPath("gone.tzp"), true, false},
        {"a patch opened and found short", OpenPatch, shortPatch, true, true},
        {"a bank saved", SaveSysex, TempPath("bank.syx"), false, true},
        {"a bank not saved for want of room", SaveSysex, Unwritable(FilesPath(), "syx"), true,
         false},
        {"a bank loaded", LoadSysex, TempPath("bank.syx"), false, true},
        {"a bank that is not there", LoadSysex, TempPath("gone.syx"), true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.UsedFiles.clear();
        Dialogs.Messages.clear();
        VS->FEditBuffer = TVSProgram(); // no question before a patch is opened
        librarian->FState.FBankChanged = false;
        Dialogs.AnswerFile(c.Path);
        if (c.Fails)
            Dialogs.Answer(TMsgResult::OK);
        switch (c.Command) {
        case OpenPatch:
            Choose(Form->File1, Form->LoadMenu);
            break;
        case SavePatch:
            Choose(Form->File1, Form->SaveMenu);
            break;
        case LoadSysex:
            Click(librarian->LoadSysex);
            break;
        case SaveSysex:
            Click(librarian->SaveSysex);
            break;
        }
        EXPECT_EQ(Dialogs.Messages.size(), c.Fails ? 1u : 0u);
        EXPECT_EQ(Dialogs.UsedFiles, c.Used ? QStringList{c.Path} : QStringList());
    }
}

// Scripted message boxes, and the program's own file dialogs.
class TOwnFileDialogs : public TScriptedDialogs {
public:
    std::optional<QString> FileDialog(const TFileDialogSetup& setup) override {
        return FQt.FileDialog(setup);
    }
    void FileUsed(const QString& path) override { FQt.FileUsed(path); }

private:
    TQtDialogs FQt;
};

// Save Sysex into one folder, then into another where it fails: the next Save Sysex opens in the
// first folder, as does Open patch.
TEST_F(FileFolders, AFailedSaveLeavesTheDialogsWhereTheLastFileWasSaved) {
    Form->resize(1100, 800);
    TProgramSelectPanel* librarian = Librarian();
    ASSERT_TRUE(librarian);
    TOwnFileDialogs dialogs; // installed over the fixture's until the end of the test
    QTemporaryDir saved, failed;
    ASSERT_TRUE(saved.isValid() && failed.isValid());
    QStringList openedIn;
    // Answers the next file dialog: notes its folder, then chooses `path` or cancels.
    const auto answer = [&](const std::optional<QString>& path) {
        QTimer::singleShot(0, [&openedIn, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog open";
                return;
            }
            openedIn << dialog->directory().absolutePath();
            if (!path) {
                dialog->reject();
                return;
            }
            dialog->setOption(QFileDialog::DontConfirmOverwrite); // the old file is there
            dialog->selectFile(*path);
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) // not accepted: the test fails rather than waits
                dialog->reject();
        });
    };
    answer(saved.filePath("bank.syx"));
    Click(librarian->SaveSysex);
    ASSERT_TRUE(QFile::exists(saved.filePath("bank.syx")));
    answer(Unwritable(failed.path(), "syx"));
    dialogs.Answer(TMsgResult::OK);
    Click(librarian->SaveSysex);
    EXPECT_EQ(dialogs.Asked(),
              QStringList{"Error: " + Unwritable(failed.path(), "syx") + " could not be written."});
    answer(std::nullopt);
    Click(librarian->SaveSysex);
    answer(std::nullopt);
    Choose(Form->File1, Form->LoadMenu);
    ASSERT_EQ(openedIn.size(), 4);
    EXPECT_EQ(openedIn[2], saved.path()) << "Save Sysex after the failed save";
    EXPECT_EQ(openedIn[3], saved.path()) << "Open patch after the failed save";
    InstallDialogs(&Dialogs);
}

} // namespace
