#include "platform/QtDialogs.h"

#include "platform/FileNameIconProvider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs `answer` on the modal dialog that opens next.
template <class Dialog, class Answer>
void WhenOpen(Answer answer) {
    // A zero timer fires once an event loop runs, which here is the loop of the modal dialog
    // opened next. The answer is copied into the timer's function; what it captures by reference
    // stays alive because the test is blocked in the dialog call meanwhile.
    QTimer::singleShot(0, [answer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<Dialog*>(w); dialog && dialog->isVisible()) {
                answer(dialog);
                return;
            }
        ADD_FAILURE() << "no dialog open";
    });
}

TEST(QtDialogs, MessageBoxShowsTextCaptionButtonsAndIcon) {
    struct Case {
        TMsgButtons buttons;
        TMsgIcon icon;
        QMessageBox::StandardButton press;
        TMsgResult result;
        QMessageBox::Icon shown;
    };
    const std::vector<Case> cases = {
        {TMsgButtons::OK, TMsgIcon::Information, QMessageBox::Ok, TMsgResult::OK,
         QMessageBox::Information},
        {TMsgButtons::OKCancel, TMsgIcon::Question, QMessageBox::Cancel, TMsgResult::Cancel,
         QMessageBox::Question},
        {TMsgButtons::OKCancel, TMsgIcon::Exclamation, QMessageBox::Ok, TMsgResult::OK,
         QMessageBox::Warning},
        {TMsgButtons::RetryCancel, TMsgIcon::Question, QMessageBox::Retry, TMsgResult::Retry,
         QMessageBox::Question},
        {TMsgButtons::OK, TMsgIcon::Stop, QMessageBox::Ok, TMsgResult::OK, QMessageBox::Critical},
        {TMsgButtons::YesNo, TMsgIcon::Question, QMessageBox::Yes, TMsgResult::Yes,
         QMessageBox::Question},
        {TMsgButtons::YesNo, TMsgIcon::Question, QMessageBox::No, TMsgResult::No,
         QMessageBox::Question},
    };
    TQtDialogs dialogs;
    for (const auto& c : cases) {
        QString text, caption;
        // The icon and the format start at values that no case expects, so an answer that never
        // ran cannot pass for a correct box.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        WhenOpen<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            format = box->textFormat();
            caption = box->windowTitle();
            icon = box->icon();
            box->button(c.press)->click();
        });
        EXPECT_EQ(dialogs.MessageBox("Some text.", "Caption", c.buttons, c.icon), c.result);
        EXPECT_EQ(text, "Some text.");
        // Plain text keeps Qt from guessing at rich text, so markup characters in a message are
        // shown as they are.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(caption, "Caption");
        EXPECT_EQ(icon, c.shown);
    }
}

TEST(QtDialogs, SaveDialogAddsTheDefaultExtension) {
    QTemporaryDir dir;
    TQtDialogs dialogs;
    QStringList filters;
    WhenOpen<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        d->selectFile(dir.filePath("mypatch"));
        // QFileDialog declares accept() protected, while it is public in QDialog. The cast gets at
        // the public one, and as the function is virtual, the file dialog's own version still
        // runs.
        static_cast<QDialog*>(d)->accept();
    });
    const auto chosen =
        dialogs.FileDialog({true, "Save patch...", "Tamrix patch (*.tzp)|*.tzp", "tzp", "BASIC"});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.filePath("mypatch.tzp"));
    // The dialog lists only the part before the bar; the pattern after it is not shown.
    EXPECT_EQ(filters, QStringList{"Tamrix patch (*.tzp)"});
}

// A home folder of the test's own, for as long as it exists.
class THome {
public:
    THome() : FHome(qgetenv("HOME")), FConfig(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", FDir.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs of the real user
    }
    // The body runs before the members are destroyed, so HOME points back to its old place before
    // the temporary folder is removed.
    ~THome() {
        qputenv("HOME", FHome);
        if (!FConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", FConfig);
    }
    QString Path() const { return FDir.path(); }

private:
    QByteArray FHome, FConfig;
    QTemporaryDir FDir;
};

// A file chosen but never opened or saved (its save failed) leaves the dialogs where they were;
// one that was opened or saved moves them to its folder.
TEST(QtDialogs, TheFirstDialogOpensInDocumentsOrHomeAndLaterOnesWhereAFileWasLastUsed) {
    for (bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with a documents folder" : "without");
        THome home;
        const QString start = documents ? home.Path() + "/Documents" : home.Path();
        ASSERT_TRUE(QDir().mkpath(start));
        QTemporaryDir other;
        TQtDialogs dialogs;
        QString opened;
        WhenOpen<QFileDialog>([&](QFileDialog* d) {
            opened = d->directory().absolutePath();
            d->selectFile(other.filePath("chosen.tzp"));
            static_cast<QDialog*>(d)->accept();
        });
        ASSERT_TRUE(dialogs.FileDialog(
            {true, "Save patch...", "Tamrix patch (*.tzp)|*.tzp", "tzp", "BASIC"}));
        EXPECT_EQ(opened, start);
        EXPECT_NE(opened, QDir::currentPath());
        for (bool used : {false, true}) {
            if (used)
                dialogs.FileUsed(other.filePath("chosen.tzp"));
            for (bool save : {false, true}) { // open and save dialogs share the folder
                WhenOpen<QFileDialog>([&](QFileDialog* d) {
                    opened = d->directory().absolutePath();
                    static_cast<QDialog*>(d)->reject();
                });
                dialogs.FileDialog({save, "Title", "Tamrix patch (*.tzp)|*.tzp", "tzp", "BASIC"});
                EXPECT_EQ(opened, used ? other.path() : start) << (used ? "used" : "only chosen");
            }
        }
    }
}

// Qt's own dialog (the one without a desktop's) lists a folder with the icons and types that the
// files' names tell, and no folder's own icon.
TEST(QtDialogs, TheFileDialogListsByNames) {
    TQtDialogs dialogs;
    bool byNames = false, folderIcons = true;
    WhenOpen<QFileDialog>([&](QFileDialog* d) {
        byNames = dynamic_cast<const TFileNameIconProvider*>(d->iconProvider()) != nullptr;
        folderIcons = !d->testOption(QFileDialog::DontUseCustomDirectoryIcons);
        static_cast<QDialog*>(d)->reject();
    });
    dialogs.FileDialog({false, "Open patch...", "Tamrix patch (*.tzp)|*.tzp", "tzp", ""});
    EXPECT_TRUE(byNames);
    EXPECT_FALSE(folderIcons);
}

TEST(QtDialogs, CancelledDialogGivesNothing) {
    TQtDialogs dialogs;
    WhenOpen<QFileDialog>([](QFileDialog* d) { static_cast<QDialog*>(d)->reject(); });
    EXPECT_FALSE(
        dialogs.FileDialog({false, "Open patch...", "Tamrix patch (*.tzp)|*.tzp", "tzp", ""})
            .has_value());
}

} // namespace
