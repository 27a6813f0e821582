#include "QtDialogs.h"

#include "FileNameIconProvider.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace {
QString StartFolder() {
    // Qt may return an empty path or a folder that does not exist; isDir() is false for both, and
    // the home folder is used.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
} // namespace

TMsgResult TQtDialogs::MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                  TMsgIcon icon) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // File names come into these texts; a name such as "<b>x.tzp" must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case TMsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case TMsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case TMsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case TMsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case TMsgIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case TMsgButtons::OK:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMsgButtons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // Closing the box or pressing Escape counts as the button Qt takes for escape: Cancel where
    // there is one, No beside Yes, and OK when it stands alone.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return TMsgResult::OK;
    case QMessageBox::Retry:
        return TMsgResult::Retry;
    case QMessageBox::Yes:
        return TMsgResult::Yes;
    case QMessageBox::No:
        return TMsgResult::No;
    default:
        return TMsgResult::Cancel;
    }
}

std::optional<QString> TQtDialogs::FileDialog(const TFileDialogSetup& setup) {
    TFileNameIconProvider icons; // outlives the dialog, which does not own it
    QFileDialog dialog(QApplication::activeWindow(), setup.Title);
    // Where the dialog is Qt's own rather than the desktop's: its list reads no file's contents.
    dialog.setIconProvider(&icons);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    // "Text|pattern" becomes Qt's "Text"; the text already names the pattern in brackets.
    dialog.setNameFilter(setup.Filter.section('|', 0, 0));
    // Set before the dialog runs, so that the overwrite question sees the full name.
    dialog.setDefaultSuffix(setup.DefaultExtension);
    if (setup.Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Never the working folder, which is nothing the user chose.
    if (FFolder.isEmpty())
        FFolder = StartFolder();
    dialog.setDirectory(FFolder);
    if (!setup.FileName.isEmpty())
        dialog.selectFile(setup.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void TQtDialogs::FileUsed(const QString& path) {
    FFolder = QFileInfo(path).absolutePath();
}
