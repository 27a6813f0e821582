// The program entry: the application object, the signals that end it, the dialog seam and the
// MIDI driver, then the run with the program's panel table.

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
    // them, so that no signal can leave them behind.
    const TExitSignals exitSignals(EndTamrixRun);
    TQtDialogs dialogs;
    InstallDialogs(&dialogs);
    const auto driver = MakeSystemMidiDriver(QStringLiteral("Tamrix"));
    InstallMidiDriver(driver.get());
    try {
        RunTamrix(PanelTable());
    } catch (const std::exception& error) {
        Dialogs().MessageBox(QString::fromLocal8Bit(error.what()), QStringLiteral("Tamrix"),
                             TMsgButtons::OK, TMsgIcon::Stop);
    }
    InstallMidiDriver(nullptr);
    InstallDialogs(nullptr);
    return 0;
}
