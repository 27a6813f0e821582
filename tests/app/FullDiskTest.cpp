// Every save of the program on a full disk (a file size limit that the new file would pass): Save
// patch, the file of "Upload VS bank...", the librarian's Save Sysex and the settings at exit.
// Each says "<name> could not be written." and leaves the old file as it was, byte for byte.

#include "ShellTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include "controls/KelvoButton.h"
#include "librarian/ProgramSelect.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

namespace {

class FullDisk : public TShellTest {
protected:
    // An old file of `size` bytes that no save of this test writes (settings of another run for
    // the settings file).
    QByteArray MakeOld(const QString& path, qsizetype size) {
        QByteArray old(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            old[i] = char(i % 7 + 1);
        if (path == Folder.FileName())
            old = "[General]\nMidiInDevice=3\nMidiOutDevice=0\nPatchWriteEnabled=1\n";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(old), old.size());
        return old;
    }
};

TEST_F(FullDisk, EverySaveSaysSoAndLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        QString file;
        qsizetype oldSize;
        std::function<void()> save; // under the limit
    };
    const std::vector<Case> cases = {
        {"Save patch", "patch.tzp", 164,
         [this] {
             VS->FEditBuffer = NumberedProgram(5);
             Dialogs.AnswerFile(TempPath("patch.tzp"));
             Choose(Form->File1, Form->SaveMenu);
         }},
        {"Upload VS bank", "bank.tzb", 16400,
         [this] {
             Connect();
             Dialogs.AnswerFile(TempPath("bank.tzb"));
             Dialogs.AnswerFile(std::nullopt); // the save dialog offered again
             WhileModal([this] {
                 Form->TimerTimer();
                 Serve();
             });
             Choose(Form->File1, Form->UploadBank);
             EXPECT_EQ(Dialogs.FileDialogs.size(), 2u);
         }},
        {"Save Sysex", "bank.syx", 5070,
         [this] {
             Choose(Form->EditMenu, Form->PanelMenus[TMainForm::ProgramSelectRow]);
             auto* panel =
                 dynamic_cast<TProgramSelectPanel*>(Form->FPanels[TMainForm::ProgramSelectRow]);
             ASSERT_TRUE(panel);
             for (int p = 0; p < 30; ++p)
                 panel->FState.FPCBank.Programs[p] = NumberedProgram(p);
             panel->FState.FBankChanged = true;
             Dialogs.AnswerFile(TempPath("bank.syx"));
             panel->SaveSysexClick(panel->SaveSysex);
             EXPECT_TRUE(panel->FState.FBankChanged) << "the bank is still unsaved";
             panel->FState.FBankChanged = false; // nothing to ask at the end
         }},
        {"the settings at exit", "", 64,
         [this] {
             Options->MidiInDevice = 7;
             Destroy();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.file.isEmpty() ? Folder.FileName() : TempPath(c.file);
        Rebuild();
        const QByteArray old = MakeOld(path, c.oldSize);
        Dialogs.Answer(TMsgResult::OK); // the error
        {
            const TFileSizeLimit full(c.oldSize / 2);
            c.save();
        }
        EXPECT_EQ(Dialogs.Asked(), QStringList{"Error: " + path + " could not be written."});
        EXPECT_EQ(FileBytes(path), old);
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(path).fileName()})
            << "no temporary file is left";
        QFile::remove(path);
    }
}

} // namespace
