// The program entry: the application object, the signals that end it and the dialog seam, then
// the run with the program's panel table, which opens the MIDI system once its window is on the
// way.

#include "PanelTable.h"
#include "app/TamrixRun.h"
#include "platform/ExitSignals.h"
#include "platform/QtDialogs.h"
#include "platform/SystemMidiDriver.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The title that the desktop shows for the program. No display name: Qt would append it to
    // every window's caption.
    QApplication::setApplicationName(QStringLiteral("Tamrix"));
    // SIGTERM, SIGINT and SIGHUP end the run as File, Exit does, without its questions: the
    // settings are written and the MIDI driver's clients closed. Taken before the driver opens
    // them, so that no signal can leave them behind (the run waits for a driver being made).
    const TExitSignals exitSignals(EndTamrixRun);
    TQtDialogs dialogs;
    InstallDialogs(&dialogs);
    try {
        RunTamrix(PanelTable(), [] { return MakeSystemMidiDriver(QStringLiteral("Tamrix")); });
    } catch (const std::exception& error) {
        Dialogs().MessageBox(QString::fromLocal8Bit(error.what()), QStringLiteral("Tamrix"),
                             TMsgButtons::OK, TMsgIcon::Stop);
    }
    InstallDialogs(nullptr);
    return 0;
}
