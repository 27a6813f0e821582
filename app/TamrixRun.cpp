#include "TamrixRun.h"

#include "MainForm.h"
#include "Options.h"
#include "RunObjects.h"

#include <QApplication>

namespace {

// The main window of the run going on, for EndTamrixRun; cleared when the loop returns or throws.
TMainForm* Running = nullptr;

struct TRunning {
    explicit TRunning(TMainForm& form) { Running = &form; }
    ~TRunning() { Running = nullptr; }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;
};

} // namespace

int RunTamrix(const TPanelRows& rows, TMidiMaker maker) {
    const TRunObjects run(rows, TStartUp::Run, std::move(maker));
    const TRunning running(run.MainForm());
    run.MainForm().showMaximized();
    return QApplication::exec();
}

void EndTamrixRun() {
    if (Running) {
        Running->CloseWithoutQuestions();
        // Now, without the message that a failure would show: no loop may wait for an answer
        // once this one has been told to end.
        AppOptions->SaveUntold();
    }
    QCoreApplication::exit(0);
}
