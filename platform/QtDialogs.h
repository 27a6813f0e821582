#pragma once

// Message boxes and file dialogs on QMessageBox and QFileDialog, parented to the active window.
// Message texts are shown as plain text.

#include "Dialogs.h"

class TQtDialogs : public TDialogs {
public:
    TMsgResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
    std::optional<QString> FileDialog(const TFileDialogSetup& setup) override;
};
