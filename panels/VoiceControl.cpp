#include "VoiceControl.h"

#include "controls/AbHSlider.h"
#include "controls/KeptGroupBox.h"
#include "forms/BoundRows.h"

#include "controls/KeptGroupBox.h"
#include <QCheckBox>

#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int16_t UnisonParameter = 64;
constexpr int16_t GlideParameter = 65;
constexpr int16_t ProgramVolumeParameter = 69;
constexpr int16_t PanParameter = 70; // voice 1; voice 8 is 77

using P = TVoiceControlPanel;

// Inside the unison box. The detune dial shows the unison's field while unison is on; its caption
// is the panel's own (it reads "off" while unison is off).
const TRockerOf<P> UnisonRocker[] = {
    {&P::Unison, {"Unison", {8, 20, 31, 60}}, &P::UnisonMouseDown},
};
const TTextOf<P> UnisonText[] = {{&P::Label9, {"Label9", {8, 86}, "Unison"}}};
const TDialOf<P> DetuneDial[] = {
    {&P::Detune,
     {"Detune", {48, 13, 73, 76}, 1, 7, 1, {6, 1, 7}},
     UnisonParameter,
     &P::DetuneValueChange,
     {.Source = TCaptionSource::Control}},
};

// The captions' design texts are those of the dials' design values. The dials stand centred on
// the unison box, and the captions on them, which the constructor does.
const TDialOf<P> Dials[] = {
    {&P::Glide,
     {"Glide", {23, 120, 100, 83}, 0, 99, 99},
     GlideParameter,
     &P::GlideValueChange,
     {.Member = &P::GlideDisplay,
      .Row = {"GlideDisplay", {23, 204}, "Glide: 99"},
      .Prefix = "Glide: ",
      .Centred = false}},
    {&P::ProgramVolume,
     {"ProgramVolume", {23, 218, 100, 83}, 0, 99, 98},
     ProgramVolumeParameter,
     &P::ProgramVolumeValueChange,
     {.Member = &P::ProgramVolumeDisplay,
      .Row = {"ProgramVolumeDisplay", {23, 302}, "Program Volume: 98"},
      .Prefix = "Program Volume: ",
      .Centred = false}},
};
constexpr const char* DetuneOff = "Detune: off";
constexpr QRect DetuneDisplayPlace{48, 86, 55, 14};

// The pan rows inside the "Voice Pan:" box: the title, the slider and its caption, which starts
// as the caption of the sliders' design value 63.
struct TPanLine {
    TTextRow Title;
    TSliderRow Slider;
    TTextRow Caption;
};
const TPanLine PanLines[] = {
    {{"Voice1", {8, 26}, "Voice 1 "},
     {"Pan1", {53, 16, 260, 34}, -63, 63, 63, 0},
     {"P1", {314, 26}, "Pan: +63"}},
    {{"Voice2", {8, 58}, "Voice 2 "},
     {"Pan2", {53, 48, 260, 34}, -63, 63, 63, 1},
     {"P2", {314, 58}, "Pan: +63"}},
    {{"Voice3", {8, 90}, "Voice 3 "},
     {"Pan3", {53, 80, 260, 34}, -63, 63, 63, 2},
     {"P3", {314, 90}, "Pan: +63"}},
    {{"Voice4", {8, 121}, "Voice 4 "},
     {"Pan4", {53, 112, 260, 34}, -63, 63, 63, 3},
     {"P4", {314, 121}, "Pan: +63"}},
    {{"Voice5", {8, 154}, "Voice 5 "},
     {"Pan5", {53, 144, 260, 34}, -63, 63, 63, 4},
     {"P5", {314, 154}, "Pan: +63"}},
    {{"Voice6", {7, 186}, "Voice 6 "},
     {"Pan6", {53, 176, 260, 34}, -63, 63, 63, 5},
     {"P6", {314, 186}, "Pan: +63"}},
    {{"Voice7", {8, 218}, "Voice 7 "},
     {"Pan7", {53, 208, 260, 34}, -63, 63, 63, 6},
     {"P7", {314, 218}, "Pan: +63"}},
    {{"Voice8", {8, 250}, "Voice 8 "},
     {"Pan8", {53, 240, 260, 34}, -63, 63, 63, 7},
     {"P8", {314, 250}, "Pan: +63"}},
};

QString DetuneCaption(int detune) {
    return QStringLiteral("Detune: ") + QString::number(detune);
}

} // namespace

QString PanCaption(int32_t pan) {
    return QStringLiteral("Pan: ") + (pan > 0 ? QStringLiteral("+") : QString()) +
           QString::number(pan);
}

TVoiceControlPanel::TVoiceControlPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Voice Control"));
    SetClientSize(517, 321);
    // Built in the tab order: the detune dial, glide, program volume, the pans, the check box.
    UnisonDetune = new TKeptGroupBox(QStringLiteral("Unison/Detune:"), this);
    UnisonDetune->setObjectName(QStringLiteral("UnisonDetune"));
    UnisonDetune->setGeometry(8, 8, 129, 105);
    BuildRows(*this, *UnisonDetune, UnisonRocker);
    BuildRows(*this, *UnisonDetune, UnisonText);
    BuildRows(*this, *UnisonDetune, DetuneDial);
    DetuneDisplay = new QLabel(QString::fromUtf8(DetuneOff), UnisonDetune);
    DetuneDisplay->setObjectName(QStringLiteral("DetuneDisplay"));
    DetuneDisplay->setTextFormat(Qt::PlainText);
    DetuneDisplay->setGeometry(DetuneDisplayPlace);

    BuildRows(*this, *this, Dials);

    VoicePan = new TKeptGroupBox(QStringLiteral("Voice Pan:"), this);
    VoicePan->setObjectName(QStringLiteral("VoicePan"));
    VoicePan->setGeometry(144, 8, 365, 305);
    for (std::size_t r = 0; r < Pan.size(); ++r) {
        Voice[r] = BuildText(VoicePan, PanLines[r].Title);
        Pan[r] = BuildSlider(VoicePan, PanLines[r].Slider);
        P[r] = BuildText(VoicePan, PanLines[r].Caption);
        PanParameterTable[r] = {int16_t(PanParameter + int(r)), P[r], Pan[r]};
    }
    LinkSliders = new QCheckBox(QStringLiteral("Move sliders together"), VoicePan);
    LinkSliders->setObjectName(QStringLiteral("LinkSliders"));
    LinkSliders->setGeometry(8, 280, 153, 17);

    CentreOn(*DetuneDisplay, *Detune);
    CentreOn(*Glide, *UnisonDetune);
    CentreOn(*GlideDisplay, *Glide);
    CentreOn(*ProgramVolume, *UnisonDetune);
    CentreOn(*ProgramVolumeDisplay, *ProgramVolume);

    for (const TPanRow& row : PanParameterTable)
        Bind({row.Parameter, row.Slider, row.Label, TCaptionSource::Control, PanCaption});
    for (TAbHSlider* slider : Pan)
        slider->OnValueChange = [this](QWidget* sender) { PanValueChange(sender); };
    FinishConstruction();
}

// The rocker reports only a press on the half that would flip it; the press is the user's own, so
// it is stored and sent whatever the send guard says. Unison comes on with the detune that the
// dial still shows.
void TVoiceControlPanel::UnisonMouseDown(QWidget*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                         int, int) {
    if (Button != Qt::LeftButton)
        return;
    Unison->SetChecked(!Unison->Checked());
    Detune->setEnabled(Unison->Checked());
    if (Unison->Checked()) {
        DetuneDisplay->setText(DetuneCaption(Detune->Digit()));
        Field(UnisonParameter) = Detune->Digit();
    } else {
        DetuneDisplay->setText(QString::fromUtf8(DetuneOff));
        Field(UnisonParameter) = 0;
    }
    Send(UnisonParameter);
}

// The detune is stored only while unison is on: off is the field's 0.
void TVoiceControlPanel::DetuneValueChange(QWidget*) {
    if (FSendChanges && Unison->Checked()) {
        Field(UnisonParameter) = Detune->Digit();
        Send(UnisonParameter);
    }
    DetuneDisplay->setText(DetuneCaption(Detune->Digit()));
}

void TVoiceControlPanel::GlideValueChange(QWidget*) {
    StoreSendShow(GlideParameter);
}

void TVoiceControlPanel::ProgramVolumeValueChange(QWidget*) {
    StoreSendShow(ProgramVolumeParameter);
}

// Linked, the loop's writes run the handlers of the sliders that change nested inside it, so each
// of them stores and sends its own pan before this one does: the innermost first, this slider
// last. Storing all first and sending afterwards would change that order.
void TVoiceControlPanel::PanValueChange(QWidget* Sender) {
    const auto* moved = static_cast<TAbHSlider*>(Sender);
    const int value = moved->Digit();
    const TPanRow& row = PanParameterTable[std::size_t(moved->Tag)];
    if (FSendChanges && LinkSliders->isChecked())
        for (const TPanRow& other : PanParameterTable)
            other.Slider->SetDigit(value);
    StoreSendShow(row.Parameter);
}

void TVoiceControlPanel::Refresh(int16_t parameter) {
    if (parameter != UnisonParameter) {
        TEditorPanel::Refresh(parameter);
        return;
    }
    const int32_t detune = Field(UnisonParameter);
    Unison->SetChecked(detune != 0);
    Detune->setEnabled(detune != 0);
    if (detune != 0) {
        Detune->SetDigit(detune);
        DetuneDisplay->setText(DetuneCaption(Detune->Digit()));
    } else {
        // The dial keeps the last detune, for the next time unison comes on.
        DetuneDisplay->setText(QString::fromUtf8(DetuneOff));
    }
}

std::optional<int32_t> TVoiceControlPanel::Shown(int16_t parameter) const {
    if (parameter == UnisonParameter)
        return Unison->Checked() ? Detune->Digit() : 0;
    return TEditorPanel::Shown(parameter);
}
