#include "MainWindowFixture.h"

#include "run/PanelTable.h"
#include "tests/support/DumpBytes.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

TMainWindowTest::TMainWindowTest() : Rows(PanelTable()) {}

void TMainWindowTest::SetUp() {
    Driver.AddInput(In);
    Driver.AddOutput(Out);
    QApplication::setQuitOnLastWindowClosed(false);
}

void TMainWindowTest::TearDown() {
    Destroy();
    Pump();
    QApplication::setQuitOnLastWindowClosed(true);
}

void TMainWindowTest::Build(QSize size) {
    Run = std::make_unique<TRunObjects>(Rows, TStartUp::Skip);
    Options = &Run->Options();
    VS = &Run->Instrument();
    Form = &Run->MainForm();
    Form->Timer->stop();
    if (size.isValid())
        Form->resize(size);
    Form->show();
    Forget();
}

void TMainWindowTest::Destroy() {
    Options = nullptr;
    VS = nullptr;
    Form = nullptr;
    Run.reset();
}

std::vector<TTestMidiDriver::TSent> TMainWindowTest::Take() {
    std::vector<TTestMidiDriver::TSent> sent(Driver.Sent.begin() + std::ptrdiff_t(FTaken),
                                             Driver.Sent.end());
    FTaken = Driver.Sent.size();
    return sent;
}

QStringList TMainWindowTest::TakeSent() {
    QStringList lines;
    for (const auto& sent : Take())
        lines << Hex(sent.Bytes);
    return lines;
}

void TMainWindowTest::Forget() {
    FTaken = Driver.Sent.size();
}

void TMainWindowTest::Pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed panels
}
