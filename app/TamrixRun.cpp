/*
 * Keeps the run's objects in a local, so they are destroyed only after exec() has returned.
 */
#include "TamrixRun.h"

#include "MainForm.h"
#include "RunObjects.h"

#include <QApplication>

int RunTamrix(const TPanelRows& rows) {
    const TRunObjects run(rows, TStartUp::Run);
    run.MainForm().showMaximized();
    return QApplication::exec();
}
