#include "Arpeggiator.h"

#include "controls/PanelGroupBox.h"
#include "forms/BoundRows.h"
#include "forms/SendGuard.h"

namespace {

// Start and Stop are MIDI System Real-Time status bytes and have no data bytes of their own.
constexpr uint8_t MidiStart = 0xFA;
constexpr uint8_t MidiStop = 0xFC;

// The lamps of each row, in the form's order; the value is the field's and the lamp's Tag.
constexpr TLampSpec ModeLamps[] = {
    {"ModeExtend", "Extend", {7, 14, 0, 0}, 2},
    {"ModeAutoLatch", "Auto-Latch", {7, 29, 0, 0}, 1},
    {"ModeNormal", "Normal", {7, 45, 0, 0}, 0},
};
// The values climb each column from the bottom, the right column first: Up 0, Up/Down 2, then
// Assign 3 and Random 5.
constexpr TLampSpec ScanLamps[] = {
    {"ScanRandom", "Random", {7, 14, 0, 0}, 5}, {"ScanReverse", "Reverse", {7, 29, 0, 0}, 4},
    {"ScanAssign", "Assign", {7, 45, 0, 0}, 3}, {"ScanUpDown", "Up/Down", {74, 14, 0, 0}, 2},
    {"ScanDown", "Down", {74, 29, 0, 0}, 1},    {"ScanUp", "Up", {74, 45, 0, 0}, 0},
};
// The field holds the number of octaves less one: the lamp "4" stores 3. The repeats below are
// stored in the same way.
constexpr TLampSpec OctavesLamps[] = {
    {"Octaves4", "4", {7, 14, 0, 0}, 3},
    {"Octaves2", "2", {45, 14, 0, 0}, 1},
    {"Octaves3", "3", {7, 29, 0, 0}, 2},
    {"Octaves1", "1", {45, 29, 0, 0}, 0},
};
constexpr TLampSpec RepeatsLamps[] = {
    {"Repeats4", "4", {7, 14, 0, 0}, 3},
    {"Repeats2", "2", {45, 14, 0, 0}, 1},
    {"Repeats3", "3", {7, 29, 0, 0}, 2},
    {"Repeats1", "1", {45, 29, 0, 0}, 0},
};
// Dual is the sum of the two sides: Right 1 + Left 2 = 3.
constexpr TLampSpec SplitLamps[] = {
    {"SplitDual", "Dual", {7, 14, 0, 0}, 3},
    {"SplitRight", "Right", {63, 14, 0, 0}, 1},
    {"SplitLeft", "Left", {7, 29, 0, 0}, 2},
    {"SplitOff", "Off", {63, 29, 0, 0}, 0},
};
constexpr TLampSpec VoicingLamps[] = {
    {"VoicingPoly", "Poly", {7, 14, 0, 0}, 1},
    {"VoicingMono", "Mono", {7, 29, 0, 0}, 0},
};
constexpr TLampSpec VelocityLamps[] = {
    {"VelocityOn", "On", {7, 14, 0, 0}, 1},
    {"VelocityOff", "Off", {7, 29, 0, 0}, 0},
};
constexpr TLampSpec LayerLamps[] = {
    {"LayerOn", "On", {7, 14, 0, 0}, 1},
    {"LayerOff", "Off", {7, 29, 0, 0}, 0},
};
constexpr TLampSpec RestsLamps[] = {
    {"RestsOn", "On", {7, 14, 0, 0}, 1},
    {"RestsOff", "Off", {7, 29, 0, 0}, 0},
};

// The nine rows by parameter, 87-95, each in a group box of its own; a row's GroupIndex is its
// place in this table plus 1.
struct TSettingRow {
    const char* Box;
    const char* Caption;
    QRect Place;
    std::span<const TLampSpec> Lamps;
    // A pointer to a member function needs no panel, so the table can be built before one exists;
    // the constructor supplies the object.
    void (TArpeggiatorPanel::*Click)(QWidget* Sender);
};
// The order is binding: entry i shows parameter 87 + i through FRows[i], while its handler names
// the parameter as a literal. Scan is entry 1, so it shows 88 and ScanClick must pass 88; an entry
// moved alone would light from one field and store into another.
const std::array<TSettingRow, TArpeggiatorPanel::RowCount> SettingRows = {{
    {"ModeBox", "Mode", {168, 8, 81, 65}, ModeLamps, &TArpeggiatorPanel::ModeClick},
    {"ScanBox", "Scan", {256, 8, 137, 65}, ScanLamps, &TArpeggiatorPanel::ScanClick},
    {"OctavesBox", "Octaves", {168, 80, 81, 49}, OctavesLamps, &TArpeggiatorPanel::OctavesClick},
    {"RepeatsBox", "Repeats", {168, 136, 81, 49}, RepeatsLamps, &TArpeggiatorPanel::RepeatsClick},
    {"SplitBox", "Split", {8, 136, 153, 49}, SplitLamps, &TArpeggiatorPanel::SplitClick},
    {"VoicingBox", "Voicing", {256, 80, 65, 49}, VoicingLamps, &TArpeggiatorPanel::VoicingClick},
    {"VelocityBox",
     "Velocity",
     {328, 80, 65, 49},
     VelocityLamps,
     &TArpeggiatorPanel::VelocityClick},
    {"LayerBox", "Layer", {256, 136, 65, 49}, LayerLamps, &TArpeggiatorPanel::LayerClick},
    {"RestsBox", "Rests", {328, 136, 65, 49}, RestsLamps, &TArpeggiatorPanel::RestsClick},
}};

using P = TArpeggiatorPanel;

constexpr QRect RateBoxPlace{8, 8, 153, 121};
// Inside the rate's group box. The rocker shows what the instrument does; the user cannot set it.
const TRockerOf<P> OnOffRocker[] = {{&P::OnOff, {"OnOff", {8, 31, 31, 60}}, nullptr}};
constexpr TTextRow OnOffText{"OnOffText", {8, 99}, "On-Off"};
const TDialOf<P> RateDial[] = {
    {&P::Rate,
     {"Rate", {48, 15, 100, 83}, 0, 99, 0},
     P::RateParameter,
     &P::RateValueChange,
     {.Member = &P::RateDisplay,
      .Row = {"RateDisplay", {48, 99}, "Rate: ext"}, // the caption of 0
      .Text = ArpeggiatorRateCaption}},
};

QGroupBox* GroupBox(QWidget* parent, const char* name, const char* caption, const QRect& place) {
    auto* box = new TPanelGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(place);
    return box;
}

} // namespace

// Gives a text for every rate: 0 becomes "Rate: ext", 40 becomes "Rate: 40".
std::optional<QString> ArpeggiatorRateCaption(int32_t rate) {
    return rate == 0 ? QStringLiteral("Rate: ext")
                     : QStringLiteral("Rate: ") + QString::number(rate);
}

TArpeggiatorPanel::TArpeggiatorPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Arpeggiator"));
    SetClientSize(401, 193);

    QGroupBox* rateBox = GroupBox(this, "RateBox", "On-Off/Rate", RateBoxPlace);
    BuildRows(*this, *rateBox, OnOffRocker);
    OnOff->setEnabled(false);
    BuildText(rateBox, OnOffText);
    BuildRows(*this, *rateBox, RateDial);
    Rate->setEnabled(false);

    for (int i = 0; i < RowCount; ++i) {
        const TSettingRow& row = SettingRows[std::size_t(i)];
        TLampRow& lamps = FRows[std::size_t(i)];
        lamps.Build(GroupBox(this, row.Box, row.Caption, row.Place), i + 1, row.Lamps);
        lamps.SetOnClick([this, click = row.Click](QWidget* sender) { (this->*click)(sender); });
    }

    // Lit by comparing each lamp's value with the field: a value without a lamp, negative or
    // beyond the row, leaves the row dark.
    for (int i = 0; i < RowCount; ++i)
        Bind({.Parameter = int16_t(FirstRowParameter + i),
              .Views = {LampView(FRows[std::size_t(i)])}});
    FinishConstruction();
}

// The caller must pass 87-95: the assertion works only in debug builds and the index is not
// checked otherwise. Parameter 90 gives 90 - 87 = 3, the repeats.
const TLampRow& TArpeggiatorPanel::Row(int16_t parameter) const {
    Q_ASSERT(parameter >= FirstRowParameter && parameter < FirstRowParameter + RowCount);
    return FRows[std::size_t(parameter - FirstRowParameter)];
}

// The value passed in is ignored and Refresh reads the field, so the edit buffer must hold the new
// value before this call. The guard has to last until Refresh returns, as LampClick acts only
// while FSendChanges is set.
void TArpeggiatorPanel::ParameterChanged(int16_t parameter, int16_t /*value*/) {
    const TSendGuard guard(FSendChanges);
    // Every call decides whether the rate dial takes input: only a refresh of the rate itself
    // enables it, so a whole refresh, which ends with 95, leaves it disabled.
    Rate->setEnabled(parameter == RateParameter);
    Refresh(parameter);
}

void TArpeggiatorPanel::ProgramReceived() {
    // The base class goes first: a whole refresh leaves the dial disabled, so enabling it any
    // earlier could be undone.
    TEditorPanel::ProgramReceived();
    if (OnOff->Checked())
        Rate->setEnabled(true);
}

// The rocker is the panel's only record of whether the arpeggiator runs. Nothing is stored in the
// edit buffer or sent from here, and other status bytes change nothing.
void TArpeggiatorPanel::MidiMessageReceived(int length, const uint8_t* data) {
    // Real-time messages arrive as short messages of 3 bytes; nothing else counts.
    if (length != 3)
        return;
    if (data[0] == MidiStart) {
        OnOff->SetChecked(true);
        Rate->setEnabled(true);
    } else if (data[0] == MidiStop) {
        OnOff->SetChecked(false);
        Rate->setEnabled(false);
    }
}

void TArpeggiatorPanel::RateValueChange(QWidget*) {
    StoreSendShow(RateParameter);
}

// The clicked lamp is lit already: its value is what the row shows.
void TArpeggiatorPanel::LampClick(int16_t parameter) {
    if (!FSendChanges)
        return;
    StoreSendShow(parameter);
    Rate->setEnabled(false);
}

void TArpeggiatorPanel::ModeClick(QWidget*) {
    LampClick(87);
}

void TArpeggiatorPanel::ScanClick(QWidget*) {
    LampClick(88);
}

void TArpeggiatorPanel::OctavesClick(QWidget*) {
    LampClick(89);
}

void TArpeggiatorPanel::RepeatsClick(QWidget*) {
    LampClick(90);
}

void TArpeggiatorPanel::SplitClick(QWidget*) {
    LampClick(91);
}

void TArpeggiatorPanel::VoicingClick(QWidget*) {
    LampClick(92);
}

void TArpeggiatorPanel::VelocityClick(QWidget*) {
    LampClick(93);
}

void TArpeggiatorPanel::LayerClick(QWidget*) {
    LampClick(94);
}

void TArpeggiatorPanel::RestsClick(QWidget*) {
    LampClick(95);
}
