#pragma once

// Message boxes and file dialogs on QMessageBox and QFileDialog, parented to the active window.
// Message texts are shown as plain text. The first file dialog opens in the user's documents
// folder (the home folder where there is none), every later one in the folder of the file last
// opened or saved (FileUsed), not merely chosen; a file name with a folder moves the dialog
// there. Qt's own dialog lists a folder without reading its files (TFileNameIconProvider).

#include "Dialogs.h"

class TQtDialogs : public TDialogs {
public:
    TMsgResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
    std::optional<QString> FileDialog(const TFileDialogSetup& setup) override;
    void FileUsed(const QString& path) override;

private:
    QString FFolder; // where the next file dialog opens; empty until the first one
};
