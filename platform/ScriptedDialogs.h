#pragma once

// The dialog seam for tests: every question is recorded, and answered from a script of answers
// given beforehand (or from a handler that runs while the "dialog" is open, as a modal dialog's
// nested event loop would). A question without a scripted answer fails the test: see Unanswered.

#include "Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class TScriptedDialogs : public TDialogs {
public:
    struct TMessage {
        QString Text;
        QString Caption;
        TMsgButtons Buttons;
        TMsgIcon Icon;
    };

    // Answers, taken in order. A handler runs while its dialog is "open" and returns the answer.
    std::deque<std::function<TMsgResult(const TMessage&)>> MessageAnswers;
    std::deque<std::function<std::optional<QString>(const TFileDialogSetup&)>> FileAnswers;

    // What a question without a scripted answer does. Unset, the run ends loudly (abort), so that
    // nothing goes on behind the question. Set (the tests' main makes it a failure of the running
    // test), it is told what was asked and the question is answered as a cancel would be, so the
    // test goes on to report what it then waited for.
    static inline std::function<void(const QString& asked)> Unanswered;

    std::vector<TMessage> Messages;
    std::vector<TFileDialogSetup> FileDialogs;
    // The files reported opened or saved, in order.
    QStringList UsedFiles;

    TScriptedDialogs();
    ~TScriptedDialogs() override;

    void Answer(TMsgResult result);
    void AnswerFile(std::optional<QString> path);
    // The questions asked so far, each as "caption: text".
    QStringList Asked() const;

    TMsgResult MessageBox(const QString& text, const QString& caption, TMsgButtons buttons,
                          TMsgIcon icon) override;
    std::optional<QString> FileDialog(const TFileDialogSetup& setup) override;
    void FileUsed(const QString& path) override;
};
