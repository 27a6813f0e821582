// main() of the GUI test executables: one QApplication on the offscreen platform. A scripted
// dialog that nobody answers fails the running test, which then goes on to its own checks.

#include "platform/ScriptedDialogs.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    TScriptedDialogs::Unanswered = [](const QString& asked) { ADD_FAILURE() << qPrintable(asked); };
    return RUN_ALL_TESTS();
}
