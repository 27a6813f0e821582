#include "MidiChannels.h"

#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "forms/ComponentRows.h"
#include "midi/ProphetVS.h"

#include <QSlider>

namespace {

using P = TMidiPanel;

struct TTrackBarRow {
    QSlider* P::*Member;
    const char* Name;
    QRect Place;
    void (P::*Handler)(QWidget* Sender); // on every change of the value
};

const TTrackBarRow TrackBars[] = {
    {&P::LeftChannelSelect, "LeftChannelSelect", {1, 7, 179, 24}, &P::LeftChannelSelectChange},
    {&P::RightChannelSelect, "RightChannelSelect", {1, 51, 179, 23}, &P::RightChannelSelectChange},
};

struct TCaptionRow {
    TCaptionLabel* P::*Member;
    TTextRow Row;
};

const TCaptionRow Captions[] = {
    {&P::LeftChannelCaption, {"LeftChannelCaption", {8, 30}, "LeftChannelCaption"}},
    {&P::RightChannelCaption, {"RightChannelCaption", {8, 73}, "RightChannelCaption"}},
};

// A groove in the face's dark blue and a handle in its blue, as the panels' sliders have.
QString TrackBarStyle() {
    // The handle's -7px margins make it 4 + 14 = 18 pixels high around the groove, and its -6px
    // side margins offset the groove's own 6px, so it reaches both ends.
    return QStringLiteral(
               "QSlider::groove:horizontal { height: 4px; background: %1; margin: 0 6px; }"
               "QSlider::handle:horizontal { width: 11px; margin: -7px -6px; background: %2;"
               " border: 1px solid %3; }"
               "QSlider::handle:horizontal:focus { border-color: %4; }")
        .arg(ToQColor(clFaceDark).name(), ToQColor(clFace).name(), ToQColor(clFaceHighlight).name(),
             ToQColor(clWhite).name());
}

} // namespace

TMidiPanel::TMidiPanel(QWidget* owner) : TVSForm(owner) {
    setWindowTitle(QStringLiteral("MIDI"));
    SetClientSize(181, 95);
    for (const TTrackBarRow& row : TrackBars) {
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setObjectName(QString::fromUtf8(row.Name));
        bar->setGeometry(row.Place);
        bar->setRange(0, 15);
        bar->setTickPosition(QSlider::NoTicks);
        bar->setPageStep(1);
        // Not a tab stop: a click gives it the arrow keys.
        bar->setFocusPolicy(Qt::ClickFocus);
        bar->setStyleSheet(TrackBarStyle());
        this->*row.Member = bar;
    }
    for (const TCaptionRow& row : Captions)
        this->*row.Member = BuildText(this, row.Row);

    for (const TTrackBarRow& row : TrackBars)
        connect(this->*row.Member, &QSlider::valueChanged, this,
                [this, bar = this->*row.Member, handler = row.Handler] { (this->*handler)(bar); });
}

void TMidiPanel::showEvent(QShowEvent* event) {
    TVSForm::showEvent(event);
    FormShow(this);
}

void TMidiPanel::FormShow(QWidget*) {
    TProphetVSDevice& device = ProphetVS->FDevice;
    LeftChannelSelect->setValue(device.FLeftChannel);
    // Called directly because setValue emits valueChanged only on a real change: with channel 0
    // and a slider already at 0, the caption would keep its placeholder. If the value did change,
    // the handler runs twice with the same result.
    LeftChannelSelectChange(LeftChannelSelect);
    RightChannelSelect->setValue(device.FRightChannel);
    RightChannelSelectChange(RightChannelSelect);
}

// Reads the slider, not the sender, so FormShow can call it too. Position 0 stores 0 and shows
// "Left Channel: 1".
void TMidiPanel::LeftChannelSelectChange(QWidget*) {
    ProphetVS->FDevice.FLeftChannel = uint8_t(LeftChannelSelect->value());
    LeftChannelCaption->SetCaption(
        QString::asprintf("Left Channel: %d", LeftChannelSelect->value() + 1));
}

void TMidiPanel::RightChannelSelectChange(QWidget*) {
    ProphetVS->FDevice.FRightChannel = uint8_t(RightChannelSelect->value());
    RightChannelCaption->SetCaption(
        QString::asprintf("Right Channel: %d", RightChannelSelect->value() + 1));
}
