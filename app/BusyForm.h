#pragma once

// TBusyForm: the modal window in front of the main window while a bank transfer runs. It shows
// the direction (lamps shaped as arrows, from the instrument to the computer for an upload), a
// progress bar of the programs transferred, a chaser light that starts once per program, and
// Cancel. The transfer itself is driven from outside (TTransferMachine), which reaches the window
// as its TTransferView.

#include "TransferMachine.h"
#include "forms/VSForm.h"

#include <array>

class QEventLoop;
class QLabel;
class QProgressBar;
class QTimer;
class TAbColBitBtn;
class TAbLED;

class TBusyForm : public TVSForm, public TTransferView {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    TBusyForm(QWidget* owner, bool upload, const QString& caption);

    QLabel* Image1;
    QLabel* Image4;
    std::array<TAbLED*, 10> FLEDs;
    QProgressBar* Progress;
    TAbColBitBtn* CancelButton;
    QTimer* Timer1;

    int FDirection; // -1 for an upload (lights run to the left), +1 for a download
    bool FPulse = false;

    // One program has been transferred: the next lamp step starts a light.
    void Pulse() { FPulse = true; }
    // One step of the chaser, every 50 ms.
    void Timer1Timer();
    void CancelButtonClick(QWidget* Sender);

    // Runs the window modally, centred on its owner, until a modal result is set; returns it.
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result);

    void ShowProgress(int done) override;
    void Complete() override { SetModalResult(mrOk); }
    void Fail() override { SetModalResult(mrCancel); }
    bool Finished() const override { return FModalResult != 0; }

protected:
    // Closed by the window system: the same as Cancel.
    void closeEvent(QCloseEvent* event) override;

private:
    int FModalResult = 0;
    QEventLoop* FModalLoop = nullptr;
};
