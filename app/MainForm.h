#pragma once

// TMainForm: the program's main window, the MDI frame in which every panel opens. It holds the
// menus, the table of the 15 panels (each opened at most once from the Edit menu), the dialogs of
// the Settings and Help menus, the patch and bank commands of the File menu, and the 250 ms timer
// that drives the one-time start-up and the bank transfers (TTransferMachine). As the instrument
// link's listener it passes every received change on to the open panels, and the link's
// transmissions to the MIDI monitor while it is open.
//
// Needs the run's objects AppOptions, MidiIO and ProphetVS while it exists. The panel table's rows
// (captions and factories) come from whoever builds the run; a window built with
// TStartUp::Skip never runs the start-up routine (tests, the gallery and the benchmarks start
// from a link of their own).

#include "FramePacer.h"
#include "LinkTransferInstrument.h"
#include "TransferMachine.h"
#include "forms/PanelRow.h"
#include "midi/ProphetVSListener.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class TBusyForm;
class TDebugPanel;
class TVSForm;

enum class TStartUp { Run, Skip };

class TMainForm : public QMainWindow, public TProphetVSListener {
    Q_OBJECT

public:
    // Rows of the panel table, the Tag of their Edit-menu items.
    enum : int {
        AmplifierEnvelopeRow,
        ArpeggiatorRow,
        ChorusRow,
        DebugRow,
        FilterRow,
        FilterEnvelopeRow,
        KeyboardModeRow,
        LFOGroupRow,
        MidiRow,
        MixEnvelopeRow,
        ModulationRow,
        OscillatorGroupRow,
        ProgramSelectRow,
        VoiceControlRow,
        WaveformRow,
        PanelCount
    };
    static_assert(PanelCount == PanelRowCount);

    static const QString WelcomeText;
    static const QString PatchFilter;
    static const QString BankFilter;

    explicit TMainForm(const TPanelRows& rows, TStartUp startUp = TStartUp::Run,
                       QWidget* owner = nullptr);
    ~TMainForm() override;

    QMdiArea* MdiArea;
    QMenu* File1;
    QAction* NewProgram;
    QAction* LoadMenu;
    QAction* Random1;
    QAction* SaveMenu;
    QAction* UploadBank;
    QAction* DownloadBank;
    QAction* ExitMenu;
    QMenu* EditMenu;
    std::array<QAction*, PanelCount> PanelMenus{};
    QMenu* Librarian1;
    QMenu* MIDI1;
    QAction* SelectIODevice1;
    QAction* OptionsMenu;
    QMenu* Help1;
    QAction* About;
    QTimer* Timer;

    // The panel table: the open panel of each row, or null (cleared when the panel closes).
    std::array<TVSForm*, PanelCount> FPanels{};
    TDebugPanel* DebugPanel() const;

    TBusyForm* FBusyForm = nullptr;

private:
    TLinkTransferInstrument FInstrument; // before the machine that refers to it

public:
    // The timer's state machine: FState, FTimeoutTicks, FUploadIndex, FDownloadIndex.
    TTransferMachine FTransfer{FInstrument};

    // Menus and timer.
    void PanelMenuClick(QAction* Sender);
    void CheckMenuItems();
    void SelectIODeviceClick();
    void OptionsMenuClick();
    void AboutClick();
    void ExitMenuClick();
    void TimerTimer();
    void FormCloseQuery(bool& CanClose);
    // What the close query does that needs no answer, for a run told to end from outside, where
    // nobody can answer a question: program 99 synchronised (unless a modal window is open, whose
    // command is half done) and both ports closed. A changed edit buffer or bank is left as it is.
    void CloseWithoutQuestions();
    void StartUp();

    // Patch and bank commands.
    bool ConfirmDiscard();
    int ShowBusy(const QString& caption, bool upload);
    void NewProgramClick();
    void RandomizeClick();
    void LoadMenuClick();
    void SaveMenuClick();
    void UploadBankClick();
    void DownloadBankClick();

    // The bank transfers, also for a bank other than the instrument object's (the librarian's).
    // The transfer window runs modally until all 100 programs are done or the user cancels;
    // returns its result (TBusyForm::mrOk or mrCancel). An upload leaves the programs that arrived
    // in their places of the bank; a completed download asks the instrument for program 99.
    int UploadInto(TVSProgramBank& bank);
    int DownloadFrom(const TVSProgramBank& bank);
    // Before a bank download: bank and patch writing enabled (else a warning says which is not),
    // the question whether all patches of the instrument may be replaced, and the discard question.
    bool ConfirmBankDownload();
    // True when a write setting is on; otherwise the warning that "<what> writing is disabled".
    static bool WriteEnabled(bool enabled, const QString& what);

    // Broadcasts to the open panels.
    void BroadcastUpdateAll();
    void BroadcastMidiMessage(int length, const uint8_t* data) override;
    void BroadcastProgramReceived() override;
    void BroadcastBankReceived() override;
    void BroadcastProgramSelected() override;
    void BroadcastParameterChanged(int16_t parameter, int16_t value) override;
    void LogTransmit(int length, const uint8_t* data) override;
    void LogTransmitParameter(int16_t parameter, int16_t value) override;
    void LogNote(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const TPanelRows FRows;
    QString FOpenFileName; // what the open dialog offers: the file of its previous run
    // During an upload, which brings programs faster than a screen shows them, the panels other
    // than the monitor show the latest program once a frame, and the last one at the end.
    TFramePacer FProgramShown{*this, [this] { ShowReceivedProgram(); }};

    void Broadcast(const std::function<void(TVSForm&)>& notify);
    // ProgramReceived to the open panels but the monitor.
    void ShowReceivedProgram();
    std::optional<QString> RunFileDialog(bool save, const QString& title, const QString& filter,
                                         const QString& extension, const QString& fileName);
};
