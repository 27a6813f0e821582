#include "ScriptedDialogs.h"

#include <cstdio>
#include <cstdlib>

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
        std::fprintf(stderr, "unexpected message box \"%s\": %s\n", qPrintable(caption),
                     qPrintable(text));
        std::abort();
    }
    auto answer = std::move(MessageAnswers.front());
    MessageAnswers.pop_front();
    const TMessage asked = Messages.back(); // the handler may ask further questions
    return answer(asked);
}

std::optional<QString> TScriptedDialogs::FileDialog(const TFileDialogSetup& setup) {
    FileDialogs.push_back(setup);
    if (FileAnswers.empty()) {
        std::fprintf(stderr, "unexpected file dialog \"%s\"\n", qPrintable(setup.Title));
        std::abort();
    }
    auto answer = std::move(FileAnswers.front());
    FileAnswers.pop_front();
    return answer(setup);
}
