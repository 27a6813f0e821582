#pragma once

// The seam through which every message box and file dialog is shown, so that tests can answer
// each modal question. The program installs the Qt implementation; tests install a scripted one.

#include <QString>

#include <optional>

enum class TMsgButtons { OK, OKCancel, RetryCancel, YesNo };
enum class TMsgIcon { None, Information, Question, Exclamation, Stop };
enum class TMsgResult { OK, Cancel, Retry, Yes, No };

// One run of an open or save dialog. Filter is written "Text shown|pattern", as in
// "Tamrix patch (*.tzp)|*.tzp"; DefaultExtension is added to a name typed without one.
struct TFileDialogSetup {
    bool Save = false;
    QString Title;
    QString Filter;
    QString DefaultExtension;
    QString FileName;
};

class TDialogs {
public:
    virtual ~TDialogs() = default;
    virtual TMsgResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                                  TMsgIcon icon) = 0;
    // The chosen file's full path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> FileDialog(const TFileDialogSetup& setup) = 0;
    // A file was opened and read, or written, in full: the next file dialog opens in its folder.
    // A chosen file that could not be read or written leaves the dialogs where they were.
    virtual void FileUsed(const QString& /*path*/) {}
};

// The installed implementation. Installing replaces the previous one; the caller keeps ownership.
TDialogs& Dialogs();
void InstallDialogs(TDialogs* dialogs);
