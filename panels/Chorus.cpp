#include "Chorus.h"

#include "forms/BoundRows.h"

namespace {

constexpr int16_t SidesParameter = 66;
// Each side has a bit of its own, so the field runs from 0, both off, to 2 + 1 = 3, both on.
constexpr int32_t LeftBit = 2;
constexpr int32_t RightBit = 1;

using P = TChorusPanel;

const TRockerOf<P> Rockers[] = {
    {&P::Left, {"Left", {8, 23, 31, 60}}, &P::LeftRightMouseDown},
    {&P::Right, {"Right", {45, 23, 30, 60}}, &P::LeftRightMouseDown},
};

// The captions' design texts are those of the dials' design value 99.
const TDialOf<P> Dials[] = {
    {&P::Rate,
     {"Rate", {82, 8, 100, 83}, 0, 99, 99},
     67,
     &P::RateValueChange,
     {&P::RateDisplay, {"RateDisplay", {82, 92}, "Rate: 99"}, "Rate: "}},
    {&P::Depth,
     {"Depth", {192, 8, 100, 83}, 0, 99, 99},
     68,
     &P::DepthValueChange,
     {&P::DepthDisplay, {"DepthDisplay", {192, 92}, "Depth: 99"}, "Depth: "}},
};

const TTextOf<P> Texts[] = {
    {&P::Label9, {"Label9", {8, 92}, "Left"}},
    {&P::Label2, {"Label2", {45, 92}, "Right"}},
};

} // namespace

TChorusPanel::TChorusPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Chorus"));
    SetClientSize(300, 112);
    BuildRows(*this, *this, Rockers);
    BuildRows(*this, *this, Dials);
    BuildRows(*this, *this, Texts);
    // As the instrument has it: the right side first.
    Bind({.Parameter = SidesParameter,
          .Views = {BitView(*Right, RightBit), BitView(*Left, LeftBit)}});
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
