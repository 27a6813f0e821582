#include "ScriptedDialogs.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Unexpected(const QString& asked) {
    if (!TScriptedDialogs::Unanswered) {
        std::fprintf(stderr, "%s\n", qPrintable(asked));
        std::abort();
    }
    TScriptedDialogs::Unanswered(asked);
}

// The answer that goes no further: what closing the box would give.
TMsgResult Declined(TMsgButtons buttons) {
    switch (buttons) {
    case TMsgButtons::OK:
        return TMsgResult::OK;
    case TMsgButtons::YesNo:
        return TMsgResult::No;
    case TMsgButtons::OKCancel:
    case TMsgButtons::RetryCancel:
        break;
    }
    return TMsgResult::Cancel;
}

} // namespace

TScriptedDialogs::TScriptedDialogs() {
    InstallDialogs(this);
}

TScriptedDialogs::~TScriptedDialogs() {
    InstallDialogs(nullptr);
}

void TScriptedDialogs::Answer(TMsgResult result) {
    MessageAnswers.push_back([result](const TMessage&) { return result; });
}

void TScriptedDialogs::AnswerFile(std::optional<QString> path) {
    FileAnswers.push_back([path](const TFileDialogSetup&) { return path; });
}

QStringList TScriptedDialogs::Asked() const {
    QStringList asked;
    for (const auto& m : Messages)
        asked << m.Caption + ": " + m.Text;
    return asked;
}

TMsgResult TScriptedDialogs::MessageBox(const QString& text, const QString& caption,
                                        TMsgButtons buttons, TMsgIcon icon) {
    Messages.push_back({text, caption, buttons, icon});
    if (MessageAnswers.empty()) {
        Unexpected(QString("unexpected message box \"%1\": %2").arg(caption, text));
        return Declined(buttons);
    }
    // The answer leaves the queue before it runs, so a question asked from inside the handler
    // takes the next answer and not this one again.
    auto answer = std::move(MessageAnswers.front());
    MessageAnswers.pop_front();
    // A nested message box appends to Messages, which may move its elements, so the handler gets a
    // copy and not a reference into the vector.
    const TMessage asked = Messages.back(); // the handler may ask further questions
    return answer(asked);
}

std::optional<QString> TScriptedDialogs::FileDialog(const TFileDialogSetup& setup) {
    FileDialogs.push_back(setup);
    if (FileAnswers.empty()) {
        Unexpected(QString("unexpected file dialog \"%1\"").arg(setup.Title));
        return std::nullopt;
    }
    auto answer = std::move(FileAnswers.front());
    FileAnswers.pop_front();
    return answer(setup);
}

void TScriptedDialogs::FileUsed(const QString& path) {
    UsedFiles << path;
}
