#include "IOSelect.h"

#include "controls/AbColBitBtn.h"
#include "controls/FormLook.h"
#include "controls/Palette.h"
#include "midi/IO.h"
#include "midi/ProphetVS.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>

namespace {

constexpr TColor ComboColor = clFace;

QLabel* Label(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A drop-down list only (no typing), blue with white text; its list rows are 14 pixels high.
// `selected` is the entry to preselect, wide enough for a stored port number plus one.
QComboBox* PortList(QWidget* parent, const QStringList& names, qint64 selected, int left, int top) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    QPalette palette = box->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        palette.setColor(role, ToQColor(ComboColor));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, ToQColor(clWhite));
    box->setPalette(palette);
    // The style would shade the face lighter than the colour; a style sheet keeps it exact.
    const QString colour = ToQColor(ComboColor).name();
    box->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; color: white;"
                                      " border: 1px solid %2; padding-left: 3px; }"
                                      " QComboBox QAbstractItemView { background-color: %1;"
                                      " color: white; }"
                                      " QComboBox QAbstractItemView::item { min-height: 14px; }")
                           .arg(colour, ToQColor(clBlack).name()));
    box->setGeometry(left, top, 233, 20);
    box->addItems(names);
    // A port's name can be longer than the box is wide (the opened list widens to its longest
    // entry by itself): each entry tells its name whole as its tooltip, the closed box the chosen
    // one's.
    for (int i = 0; i < names.size(); ++i)
        box->setItemData(i, names[i], Qt::ToolTipRole);
    QObject::connect(box, &QComboBox::currentTextChanged, box, &QWidget::setToolTip);
    // Outside the list: nothing.
    box->setCurrentIndex(selected >= 0 && selected < names.size() ? int(selected) : -1);
    box->setToolTip(box->currentText());
    return box;
}

TAbColBitBtn* Button(QWidget* parent, const QString& caption, int left, int top) {
    auto* button = new TAbColBitBtn(parent);
    button->SetCaption(caption);
    button->setGeometry(left, top, 81, 24);
    return button;
}

constexpr int NoOutputChosen = -2;

} // namespace

const QString TIOSelectForm::ChooseOutputText = QStringLiteral("Please choose a MIDI output port.");

TIOSelectForm::TIOSelectForm(QWidget* owner) : QDialog(owner) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Select MIDI Input/Output Device"));
    setFixedSize(290, 104);
    SetFormLook(*this);

    const TLinkSettings& settings = ProphetVS->Settings();
    Label2 = Label(this, QStringLiteral("Input"), 16, 12);
    MidiInputDevices = PortList(this, MidiIO->FInputNames, settings.MidiInDevice(), 48, 8);
    Label3 = Label(this, QStringLiteral("Output"), 8, 44);
    // The first output entry is port -1; a stored number may be any 32-bit one.
    MidiOutputDevices =
        PortList(this, MidiIO->FOutputNames, qint64(settings.MidiOutDevice()) + 1, 48, 40);
    OKButton = Button(this, QStringLiteral("OK"), 8, 72);
    CancelButton = Button(this, QStringLiteral("Cancel"), 96, 72);
    setTabOrder(MidiInputDevices, MidiOutputDevices);
    MidiInputDevices->setFocus();

    OKButton->OnClick = [this](QWidget* Sender) { OKButtonClick(Sender); };
    CancelButton->OnClick = [this](QWidget* Sender) { CancelButtonClick(Sender); };
}

void TIOSelectForm::OKButtonClick(QWidget*) {
    if (FConnecting)
        return; // the pair chosen before is still being opened
    const int input = MidiInputDevices->currentIndex();       // -1 when nothing is chosen
    const int output = MidiOutputDevices->currentIndex() - 1; // -2 when nothing is chosen
    // A stored output port that has gone preselects nothing; the driver's "no port number -2"
    // would not tell the user what to do. Nothing is closed or tried.
    if (output == NoOutputChosen) {
        Dialogs().MessageBox(ChooseOutputText, QStringLiteral("MIDI output port"), TMsgButtons::OK,
                             TMsgIcon::Exclamation);
        return;
    }
    // The window goes on meanwhile: the device serves the event loop while the ports open.
    FConnecting = true;
    const bool connected = ProphetVS->FDevice.Connect(input, output);
    FConnecting = false;
    if (std::exchange(FCancelled, false)) {
        ProphetVS->FDevice.Close();
        done(mrCancel);
        return;
    }
    if (!connected)
        return; // the device has said why; the user may choose again or cancel
    ProphetVS->Settings().StoreMidiDevices(input, output);
    done(mrOk);
}

void TIOSelectForm::CancelButtonClick(QWidget*) {
    if (FConnecting) { // given up at once; the dialog closes when OK's opening has ended
        FCancelled = true;
        ProphetVS->FDevice.CancelOpen();
        return;
    }
    done(mrCancel);
}

void TIOSelectForm::reject() {
    CancelButtonClick(nullptr);
}
