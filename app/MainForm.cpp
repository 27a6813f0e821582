#include "MainForm.h"

#include "AboutBox.h"
#include "DebugPanel.h"
#include "Options.h"
#include "OptionsForm.h"
#include "controls/Palette.h"
#include "forms/Pictures.h"
#include "forms/VSForm.h"
#include "midi/IO.h"
#include "midi/IOSelect.h"
#include "midi/ProphetVS.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <cstdlib>
#include <ctime>

namespace {

constexpr TColor FrameColour = clFrame;
// Each interval is one FTransfer tick, so whatever the machine counts in ticks changes its length
// with this value.
constexpr int TimerInterval = 250; // ms

// The panels' frames: a title bar with a close button only, and no resizing.
constexpr Qt::WindowFlags PanelFrameFlags = Qt::SubWindow | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowCloseButtonHint;

} // namespace

const QString TMainForm::WelcomeText = QStringLiteral(
    "Welcome to the Tamrix.\n\n"
    "As well as improving the interface used for patch editing, "
    "this program contains a powerful bank librarian.\n\n"
    "Before using the program, please read the "
    "following information carefully:\n\n"
    "To aid in temporary patch synchronization between the "
    "VS and the PC, this tool uses VS patch #99 as a scratch data pad.  "
    "To prevent accidental erasure of patch #99, the synchronization feature has been "
    "disabled.\n\n"
    "For further data protection, all patch writing has been disabled.\n\n"
    "When ready, you can re-enable these features through the Settings->Options menu.\n\n"
    "It is recommended that you familiarize yourself with the interface "
    "and the basics of patch loading/editing/saving before re-enabling these features.\n\n"
    "Once the synchronization feature is enabled, any data you have in patch #99 "
    "WILL be lost.  It is recommended that you save data from patch #99 now.  YOU HAVE BEEN "
    "WARNED.");

TMainForm::TMainForm(const TPanelRows& rows, TStartUp startUp, QWidget* owner)
    : QMainWindow(owner), FInstrument(*ProphetVS), FRows(rows) {
    // Has to come before the timer starts, so that no tick finds the start-up still pending.
    if (startUp == TStartUp::Skip)
        FTransfer.End();
    std::srand(unsigned(std::time(nullptr)));
    setWindowTitle(QStringLiteral("Tamrix"));
    setWindowIcon(QIcon(Picture(QStringLiteral("tamrix.png"))));
    resize(391, 320);

    MdiArea = new QMdiArea(this);
    MdiArea->setBackground(ToQColor(FrameColour));
    setCentralWidget(MdiArea);

    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    NewProgram = File1->addAction(QStringLiteral("&New patch"));
    LoadMenu = File1->addAction(QStringLiteral("&Open patch..."));
    Random1 = File1->addAction(QStringLiteral("&Random patch"));
    SaveMenu = File1->addAction(QStringLiteral("&Save patch..."));
    File1->addSeparator();
    UploadBank = File1->addAction(QStringLiteral("Upload VS bank..."));
    DownloadBank = File1->addAction(QStringLiteral("Download VS bank..."));
    File1->addSeparator();
    ExitMenu = File1->addAction(QStringLiteral("E&xit"));

    EditMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The row number indexes FRows, PanelMenus and FPanels alike. It travels in the item's data,
    // from which PanelMenuClick reads it back.
    for (int row = 0; row < PanelCount; ++row) {
        QAction* item = EditMenu->addAction(FRows[row].Caption);
        item->setData(row); // the row's Tag
        item->setCheckable(true);
        // A row without a factory stays listed but greyed out.
        item->setEnabled(FRows[row].Create != nullptr);
        PanelMenus[row] = item;
    }
    Librarian1 = menuBar()->addMenu(QStringLiteral("Librarian"));
    MIDI1 = menuBar()->addMenu(QStringLiteral("&Settings"));
    SelectIODevice1 = MIDI1->addAction(QStringLiteral("&MIDI Devices..."));
    OptionsMenu = MIDI1->addAction(QStringLiteral("&Options"));
    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    About = Help1->addAction(QStringLiteral("&About"));
    statusBar()->setFixedHeight(25);

    Timer = new QTimer(this);
    Timer->setInterval(TimerInterval);

    connect(NewProgram, &QAction::triggered, this, &TMainForm::NewProgramClick);
    connect(LoadMenu, &QAction::triggered, this, &TMainForm::LoadMenuClick);
    connect(Random1, &QAction::triggered, this, &TMainForm::RandomizeClick);
    connect(SaveMenu, &QAction::triggered, this, &TMainForm::SaveMenuClick);
    connect(UploadBank, &QAction::triggered, this, &TMainForm::UploadBankClick);
    connect(DownloadBank, &QAction::triggered, this, &TMainForm::DownloadBankClick);
    connect(ExitMenu, &QAction::triggered, this, &TMainForm::ExitMenuClick);
    // The marks are worked out afresh each time the menu opens, because Qt flips a checkable item
    // on every click, even when the click just brings an open panel to the front.
    connect(EditMenu, &QMenu::aboutToShow, this, &TMainForm::CheckMenuItems);
    for (QAction* item : PanelMenus)
        connect(item, &QAction::triggered, this, [this, item] { PanelMenuClick(item); });
    connect(SelectIODevice1, &QAction::triggered, this, &TMainForm::SelectIODeviceClick);
    connect(OptionsMenu, &QAction::triggered, this, &TMainForm::OptionsMenuClick);
    connect(About, &QAction::triggered, this, &TMainForm::AboutClick);
    // Right after the tick rather than inside it: Qt holds a timer's ticks back while its own
    // handler runs, and the start-up's dialogs must not stop the clock.
    FTransfer.OnStartUp = [this] {
        QMetaObject::invokeMethod(this, &TMainForm::StartUp, Qt::QueuedConnection);
    };
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
    Timer->start();
}

TMainForm::~TMainForm() = default;

TDebugPanel* TMainForm::DebugPanel() const {
    // The rows are handed in: the debug row holds the monitor only in the program's own table.
    return qobject_cast<TDebugPanel*>(FPanels[DebugRow]);
}

// Creates the panel on the first click; while it stays open, further clicks just activate its
// frame.
void TMainForm::PanelMenuClick(QAction* Sender) {
    const int row = Sender->data().toInt();
    if (!FRows[row].Create)
        return;
    if (!FPanels[row]) {
        TVSForm* panel = FRows[row].Create();
        QMdiSubWindow* frame = MdiArea->addSubWindow(panel, PanelFrameFlags);
        // Taken after the panel is inside its frame, so that the size hint covers the title bar
        // and borders as well.
        frame->setFixedSize(frame->sizeHint());
        if (panel->OpensCentred()) {
            const QRect area = MdiArea->viewport()->rect();
            // In an 800 by 600 viewport the centre is (399, 299), so a frame of 200 by 100 goes to
            // (299, 249).
            frame->move(area.center() - QPoint(frame->width() / 2, frame->height() / 2));
        }
        // The panel receives the address of its own table entry, through which the entry is
        // cleared when the panel closes. The array is a member of fixed size, so that address
        // stays valid as long as the window exists.
        panel->FFormReference = &FPanels[row];
        FPanels[row] = panel;
        frame->show();
    }
    // addSubWindow made the frame the panel's parent, so the parent is the window to activate.
    MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FPanels[row]->parentWidget()));
}

// A row counts as open only if its entry is set and the panel still holds its reference to the
// table; a panel that has dropped the reference shows no mark.
void TMainForm::CheckMenuItems() {
    for (int row = 0; row < PanelCount; ++row)
        PanelMenus[row]->setChecked(FPanels[row] && FPanels[row]->FFormReference);
}

void TMainForm::SelectIODeviceClick() {
    MidiIO->Await(); // the MIDI system may still be opening
    if (!MidiIO->Known())
        return; // the run ends
    // The dialog connects the ports and stores the pair itself.
    TIOSelectForm dialog(this);
    dialog.exec();
}

void TMainForm::OptionsMenuClick() {
    TOptionsForm dialog(this);
    dialog.exec();
}

void TMainForm::AboutClick() {
    TAboutBox box(this);
    box.exec();
}

// Goes through closeEvent, so leaving by the menu asks the same questions as the title bar's close
// button.
void TMainForm::ExitMenuClick() {
    close();
}

// Ticks also arrive while a modal window runs its own event loop. That is how a bank transfer
// advances while ShowBusy is still waiting for its result.
void TMainForm::TimerTimer() {
    FTransfer.Tick();
}

void TMainForm::StartUp() {
    if (AppOptions->FirstRun)
        Dialogs().MessageBox(WelcomeText, QStringLiteral("Welcome"), TMsgButtons::OK,
                             TMsgIcon::Information);
    // The window is up meanwhile; the port checks and the dialog wait for the MIDI system.
    MidiIO->Await();
    if (!MidiIO->Known())
        return; // the run ends
    // Ending the run from here is QCoreApplication::exit, which leaves the close query out.
    if (MidiIO->FInputCount == 0) {
        Dialogs().MessageBox(QStringLiteral("No MIDI input ports present.  Program exiting."),
                             windowTitle(), TMsgButtons::OK, TMsgIcon::Exclamation);
        QCoreApplication::exit(0);
        return;
    }
    if (MidiIO->FOutputCount == 0) {
        Dialogs().MessageBox(QStringLiteral("No MIDI output ports present.  Program exiting."),
                             windowTitle(), TMsgButtons::OK, TMsgIcon::Exclamation);
        QCoreApplication::exit(0);
        return;
    }
    SelectIODeviceClick();
    if (ProphetVS->FDevice.IsOpen())
        ProphetVS->RequestProgram(99); // its answer becomes the edit buffer
    else
        QCoreApplication::exit(0);
}

// The discard question is asked only if Synchronize returns false, and ConfirmDiscard lets an
// initial program pass without asking. After a refusal the device stays open, since the program
// goes on running.
void TMainForm::FormCloseQuery(bool& CanClose) {
    CanClose = ProphetVS->Synchronize() || ConfirmDiscard();
    if (CanClose)
        ProphetVS->FDevice.Close();
}

void TMainForm::CloseWithoutQuestions() {
    if (!QApplication::activeModalWidget())
        ProphetVS->Synchronize();
    ProphetVS->FDevice.Close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The panels first: one that keeps the window open must find the ports still open.
    bool canClose = true;
    // Once a panel has refused, the && skips MayClose for the panels after it, so the user is not
    // asked again for a close that is already off.
    ForEachOpenPanel(*MdiArea, [&](TVSForm& panel) { canClose = canClose && panel.MayClose(); });
    if (canClose)
        FormCloseQuery(canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TMainForm::Broadcast(const std::function<void(TVSForm&)>& notify) {
    ForEachOpenPanel(*MdiArea, notify);
}

// Not a link notification: the patch commands call it after they have changed the edit buffer
// themselves.
void TMainForm::BroadcastUpdateAll() {
    Broadcast([](TVSForm& panel) { panel.UpdateAll(); });
}

// The lambda captures the pointer and not the bytes, so a panel that needs the message later has
// to copy it.
void TMainForm::BroadcastMidiMessage(int length, const uint8_t* data) {
    Broadcast([=](TVSForm& panel) { panel.MidiMessageReceived(length, data); });
}

void TMainForm::BroadcastProgramReceived() {
    if (FTransfer.FState == TTransferMachine::Uploading) {
        // The monitor notes every program as it comes; the others show it with the next frame.
        if (TDebugPanel* monitor = DebugPanel())
            monitor->ProgramReceived();
        FProgramShown.Request();
    } else {
        Broadcast([](TVSForm& panel) { panel.ProgramReceived(); });
    }
    FTransfer.UploadStep();
}

void TMainForm::ShowReceivedProgram() {
    const TDebugPanel* monitor = DebugPanel();
    Broadcast([monitor](TVSForm& panel) {
        if (&panel != monitor)
            panel.ProgramReceived();
    });
}

void TMainForm::BroadcastBankReceived() {
    Broadcast([](TVSForm& panel) { panel.BankReceived(); });
}

void TMainForm::BroadcastProgramSelected() {
    Broadcast([](TVSForm& panel) { panel.ProgramSelected(); });
}

void TMainForm::BroadcastParameterChanged(int16_t parameter, int16_t value) {
    Broadcast([=](TVSForm& panel) { panel.ParameterChanged(parameter, value); });
}

// DebugPanel gives null while the monitor is closed, and also when the debug row holds a panel of
// another type; the message then goes unlogged.
void TMainForm::LogTransmit(int length, const uint8_t* data) {
    if (TDebugPanel* monitor = DebugPanel())
        monitor->LogTransmit(length, data);
}

void TMainForm::LogTransmitParameter(int16_t parameter, int16_t value) {
    if (TDebugPanel* monitor = DebugPanel())
        monitor->LogTransmitParameter(parameter, value);
}

// Free text for the monitor, dropped like the other log calls when none is open.
void TMainForm::LogNote(const QString& text) {
    if (TDebugPanel* monitor = DebugPanel())
        monitor->AddLine(text);
}
