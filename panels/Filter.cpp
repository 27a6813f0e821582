#include "Filter.h"

#include "forms/BoundRows.h"

namespace {

using P = TFilterPanel;

// The dials with their parameters, handlers and captions; the captions' design texts are those of
// the dials' design value 99.
const TDialOf<P> Dials[] = {
    {&P::Cutoff,
     {"Cutoff", {8, 8, 100, 83}, 0, 99, 99},
     12,
     &P::CutoffValueChange,
     {&P::CutoffDisplay, {"CutoffDisplay", {8, 92}, "Cutoff: 99"}, "Cutoff: "}},
    {&P::Resonance,
     {"Resonance", {118, 8, 100, 83}, 0, 99, 99},
     13,
     &P::ResonanceValueChange,
     {&P::ResonanceDisplay, {"ResonanceDisplay", {118, 92}, "Resonance: 99"}, "Resonance: "}},
    {&P::EnvAmount,
     {"EnvAmount", {228, 8, 100, 83}, 0, 99, 99},
     14,
     &P::EnvAmountValueChange,
     {&P::EnvAmountDisplay, {"EnvAmountDisplay", {228, 92}, "Env Amount: 99"}, "Env Amount: "}},
};

} // namespace

TFilterPanel::TFilterPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Filter"));
    SetClientSize(334, 114);
    BuildRows(*this, *this, Dials);
    FinishConstruction();
}

void TFilterPanel::CutoffValueChange(QWidget*) {
    StoreSendShow(12);
}

void TFilterPanel::ResonanceValueChange(QWidget*) {
    StoreSendShow(13);
}

void TFilterPanel::EnvAmountValueChange(QWidget*) {
    StoreSendShow(14);
}
