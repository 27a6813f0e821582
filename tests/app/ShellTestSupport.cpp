#include "ShellTestSupport.h"

#include "model/VSSysex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <random>

// The seed depends on the number alone, so the same number gives the same program in each call.
// The mask keeps the random value from being negative as an int.
TVSProgram NumberedProgram(int number) {
    std::mt19937 rng(static_cast<unsigned>(number) + 1);
    TVSProgram program;
    program.Randomize([&rng] { return int(rng() & 0x7FFFFFFF); });
    program.SetName(ProgramName(number));
    return program;
}

// 42 gives "PBQ": 42 / 26 is 1, a B, and 42 % 26 is 16, a Q. Letters come out for 0 to 675.
std::string ProgramName(int number) {
    return {'P', char('A' + number / 26), char('A' + number % 26)};
}

QString Request(int program) {
    const auto request = VSDumpRequest(uint8_t(program));
    return Hex(TBytes(request.begin(), request.end()));
}

QString ProgramChange(int program) {
    return Hex(TBytes{0xC0, uint8_t(program)});
}

QString DumpLine(int program, const TVSProgram& source) {
    return Hex(SingleDump(uint8_t(program), source));
}

// Starts with the program after from; if from is the last one, only the closing change to 99 is
// left.
QStringList UploadWire(int from) {
    QStringList wire;
    for (int p = from + 1; p < TVSProgramBank::ProgramCount; ++p)
        wire << Request(p) << ProgramChange(p);
    wire << ProgramChange(99);
    return wire;
}

void TShellTest::SetUp() {
    TMainWindowTest::SetUp();
    Build();
    FServed = Driver.Sent.size();
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        Instrument.Bank.Programs[p] = NumberedProgram(p);
}

void TShellTest::Rebuild() {
    Destroy();
    Pump(); // the deferred deletions of the old window
    Dialogs.Messages.clear();
    Dialogs.FileDialogs.clear();
    Build();
    FServed = Driver.Sent.size();
}

void TShellTest::Connect() {
    ASSERT_TRUE(VS->FDevice.Connect(0, 0));
    Forget();
    FServed = Driver.Sent.size();
}

// Goes on until nothing is left to serve, including what the program sends in reply to an answer.
// A stop function is asked before each message; an empty one never stops it.
void TShellTest::Serve(const std::function<bool()>& stop) {
    Pump();
    while (FServed < Driver.Sent.size() && !(stop && stop())) {
        // A copy, because answers delivered below can make the program send more and so change
        // Sent.
        const TTestMidiDriver::TSent sent = Driver.Sent[FServed++];
        if (sent.Port != Out)
            continue;
        for (const TSimMessage& answer : Instrument.Receive(sent.Bytes)) {
            // Up to three bytes go as a short message, with 0 for those not there.
            if (answer.size() <= 3) {
                Driver.DeliverShort(In, answer[0], answer.size() > 1 ? answer[1] : 0,
                                    answer.size() > 2 ? answer[2] : 0);
            } else {
                Driver.DeliverSysex(In, answer, 256); // in the pieces of a real driver
            }
            // Lets the program react to this answer before the next one arrives.
            Pump();
        }
    }
}

// Steps with the arrow keys as a user would. The entry must be one the box can reach, since the
// loops end only there.
void Pick(QComboBox* box, int entry) {
    box->setFocus();
    while (box->currentIndex() < entry)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > entry)
        QTest::keyClick(box, Qt::Key_Up);
}

// The menu has to be open before the item is clicked, as the click goes to the item's place in it.
void ChooseMenuItem(QMainWindow& window, QMenu* menu, QAction* item) {
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    if (menu->isVisible()) // a disabled item leaves the menu open
        menu->close();
}

TMainForm* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TMainForm*>(window))
            return form;
    return nullptr;
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TShellTest::CheckedInMenu(QMenu* menu, QAction* item) {
    QMenuBar* bar = Form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // Read while the menu is open, so a check mark set on opening counts.
    const bool checked = item->isChecked();
    menu->close();
    return checked;
}

// Call this before the step that opens the dialog; the steps then run in the dialog's own event
// loop.
void TShellTest::WhileModal(std::function<void()> steps) {
    QTimer::singleShot(0, std::move(steps));
}

QString TShellTest::TempPath(const QString& name) const {
    return QDir(FFiles.path()).filePath(name);
}

QString TShellTest::FilesPath() const {
    return FFiles.path();
}
