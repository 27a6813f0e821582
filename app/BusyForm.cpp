/*
 * Blocks the caller in a nested event loop while timers and the transfer keep running, and ends
 * that loop once SetModalResult stores a non-zero result. ShowProgress moves the bar and sets a
 * flag, which the next timer tick turns into one light entering the row of lamps. Cancel, closing
 * the window, and the transfer's Complete and Fail all meet in SetModalResult.
 */
#include "BusyForm.h"

#include "controls/AbColBitBtn.h"
#include "controls/AbLED.h"
#include "forms/Pictures.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TBusyForm::TBusyForm(QWidget* owner, bool upload, const QString& caption)
    : TVSForm(owner), FDirection(upload ? -1 : +1) {
    // A dialog without a close button: Cancel is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    SetClientSize(290, 104);

    Image1 = PictureLabel(this, QStringLiteral("computer.png"), {8, 8, 32, 32});
    Image4 = PictureLabel(this, QStringLiteral("instrument.png"), {210, 10, 72, 29});
    // The row of lamps centred in the gap between the two pictures.
    const int rowWidth = 16 * (int(FLEDs.size()) - 1) + 10;
    // With ten lamps the row is 16 * 9 + 10 = 154 pixels wide. The pictures' facing edges are at
    // 39 and 210, so the row starts at (39 + 210 - 154) / 2 = 47.
    const int rowLeft = (Image1->geometry().right() + Image4->geometry().left() - rowWidth) / 2;
    for (int i = 0; i < int(FLEDs.size()); ++i) {
        auto* lamp = new TAbLED(this);
        lamp->setGeometry(rowLeft + 16 * i, 19, 10, 10);
        lamp->SetShape(upload ? TAbLED::sArrowLeft : TAbLED::sArrowRight);
        FLEDs[i] = lamp;
    }
    Progress = new QProgressBar(this);
    Progress->setGeometry(8, 48, 274, 14);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    CancelButton = new TAbColBitBtn(this);
    CancelButton->setGeometry(105, 72, 80, 24);
    CancelButton->SetCaption(QStringLiteral("Cancel"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);

    CancelButton->OnClick = [this](QWidget* Sender) { CancelButtonClick(Sender); };
    connect(Timer1, &QTimer::timeout, this, &TBusyForm::Timer1Timer);
    Timer1->start();
}

void TBusyForm::Timer1Timer() {
    const int last = int(FLEDs.size()) - 1;
    if (FDirection > 0) {
        // Starts at the far end so that each lamp takes its neighbour's old state. Counting
        // upwards would copy lamp 0 along the whole row in one tick.
        for (int i = last; i >= 1; --i)
            FLEDs[i]->SetChecked(FLEDs[i - 1]->Checked());
        FLEDs[0]->SetChecked(FPulse);
    } else {
        // The mirror case: the light enters at the last lamp and moves left, so the copying starts
        // at lamp 0.
        for (int i = 0; i < last; ++i)
            FLEDs[i]->SetChecked(FLEDs[i + 1]->Checked());
        FLEDs[last]->SetChecked(FPulse);
    }
    // A flag and not a count: two programs finished within one 50 ms step start a single light.
    FPulse = false;
}

void TBusyForm::CancelButtonClick(QWidget*) {
    SetModalResult(mrCancel);
}

int TBusyForm::ShowModal() {
    // A result left from an earlier run would make Finished() true from the start.
    FModalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    activateWindow();
    QEventLoop loop;
    // Gives SetModalResult the loop to quit; the pointer is cleared again because the loop is
    // local to this call.
    FModalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    hide();
    return FModalResult;
}

void TBusyForm::SetModalResult(int result) {
    FModalResult = result;
    if (result != 0 && FModalLoop)
        FModalLoop->quit();
}

void TBusyForm::ShowProgress(int done) {
    Progress->setValue(done);
    Pulse();
}

// A result already set is kept, so closing the window after Complete does not turn mrOk into
// mrCancel.
void TBusyForm::closeEvent(QCloseEvent* event) {
    if (FModalResult == 0)
        SetModalResult(mrCancel);
    TVSForm::closeEvent(event);
}
