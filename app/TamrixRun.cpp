#include "TamrixRun.h"

#include "MainForm.h"
#include "RunObjects.h"

#include <QApplication>

int RunTamrix() {
    const TRunObjects run;
    run.MainForm().showMaximized();
    return QApplication::exec();
}
