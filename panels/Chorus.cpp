#include "Chorus.h"

#include "controls/AbDial.h"
#include "controls/AbRockerSwitch.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "forms/ComponentRows.h"

namespace {

constexpr int16_t SidesParameter = 66;
constexpr int32_t LeftBit = 2;
constexpr int32_t RightBit = 1;

const TRockerRow Rockers[] = {
    {"Left", {8, 23, 31, 60}},
    {"Right", {45, 23, 30, 60}},
};

const TDialRow Dials[] = {
    {"Rate", {82, 8, 100, 83}, 0, 99, 99},
    {"Depth", {192, 8, 100, 83}, 0, 99, 99},
};

const TTextRow Texts[] = {
    {"Label9", {8, 92}, "Left"},
    {"Label2", {45, 92}, "Right"},
    // The captions of the dials' design value 99.
    {"RateDisplay", {82, 92}, "Rate: 99"},
    {"DepthDisplay", {192, 92}, "Depth: 99"},
};

const TBindingRow Bindings[] = {
    {67, "Rate", "RateDisplay", "Rate: ", TCaptionSource::Field},
    {68, "Depth", "DepthDisplay", "Depth: ", TCaptionSource::Field},
};

} // namespace

TChorusPanel::TChorusPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Chorus"));
    SetClientSize(300, 112);
    for (const TRockerRow& row : Rockers)
        BuildRocker(this, row);
    for (const TDialRow& row : Dials)
        BuildDial(this, row);
    for (const TTextRow& row : Texts)
        BuildText(this, row);
    RateDisplay = Child<TCaptionLabel>("RateDisplay");
    Rate = Child<TAbDial>("Rate");
    Label9 = Child<TCaptionLabel>("Label9");
    Left = Child<TAbRockerSwitch>("Left");
    Label2 = Child<TCaptionLabel>("Label2");
    Right = Child<TAbRockerSwitch>("Right");
    DepthDisplay = Child<TCaptionLabel>("DepthDisplay");
    Depth = Child<TAbDial>("Depth");

    CentreAll(*this, {{"RateDisplay", "Rate"}, {"DepthDisplay", "Depth"}});
    // As the instrument has it: the right side first.
    Bind({.Parameter = SidesParameter,
          .Views = {BitView(*Right, RightBit), BitView(*Left, LeftBit)}});
    for (const TBindingRow& row : Bindings)
        Bind(row);

    for (TAbRockerSwitch* rocker : {Left, Right})
        rocker->OnMouseDown = [this](QWidget* sender, Qt::MouseButton button,
                                     Qt::KeyboardModifiers shift, int x,
                                     int y) { LeftRightMouseDown(sender, button, shift, x, y); };
    Rate->OnValueChange = [this](QWidget* sender) { RateValueChange(sender); };
    Depth->OnValueChange = [this](QWidget* sender) { DepthValueChange(sender); };
    FinishConstruction();
}

// The rockers report only a press on the half that would flip them. The press is the user's own,
// so it is stored and sent whatever the send guard says.
void TChorusPanel::LeftRightMouseDown(QWidget* Sender, Qt::MouseButton Button,
                                      Qt::KeyboardModifiers, int, int) {
    if (Button != Qt::LeftButton)
        return;
    auto* rocker = static_cast<TAbRockerSwitch*>(Sender);
    rocker->SetChecked(!rocker->Checked());
    Field(SidesParameter) = *Shown(SidesParameter);
    Send(SidesParameter);
}

void TChorusPanel::RateValueChange(QWidget*) {
    StoreSendShow(67);
}

void TChorusPanel::DepthValueChange(QWidget*) {
    StoreSendShow(68);
}
