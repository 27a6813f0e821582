/*
 * Builds three dials with captions from tables and ties each pair to one edit buffer parameter.
 * The constructor keeps a fixed order: controls are created, looked up by name, centred, bound,
 * and only then given their change handlers. After that, a dial's change goes through its handler
 * to StoreSendShow with the dial's parameter number.
 */
#include "Filter.h"

#include "controls/AbDial.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "forms/ComponentRows.h"

namespace {

// name, place, range, design value
const TDialRow Dials[] = {
    {"Cutoff", {8, 8, 100, 83}, 0, 99, 99},
    {"Resonance", {118, 8, 100, 83}, 0, 99, 99},
    {"EnvAmount", {228, 8, 100, 83}, 0, 99, 99},
};

// The design texts are the captions of the dials' design value 99.
const TTextRow Captions[] = {
    {"CutoffDisplay", {8, 92}, "Cutoff: 99"},
    {"ResonanceDisplay", {118, 92}, "Resonance: 99"},
    {"EnvAmountDisplay", {228, 92}, "Env Amount: 99"},
};

// Each parameter number here must match the one its dial's handler passes to StoreSendShow.
const TBindingRow Bindings[] = {
    {12, "Cutoff", "CutoffDisplay", "Cutoff: ", TCaptionSource::Field},
    {13, "Resonance", "ResonanceDisplay", "Resonance: ", TCaptionSource::Field},
    {14, "EnvAmount", "EnvAmountDisplay", "Env Amount: ", TCaptionSource::Field},
};

} // namespace

TFilterPanel::TFilterPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Filter"));
    SetClientSize(334, 114);
    for (const TDialRow& row : Dials)
        BuildDial(this, row);
    for (const TTextRow& row : Captions)
        BuildText(this, row);
    // The names must equal those in the tables above, and the lookups need the controls already
    // built.
    Cutoff = Child<TAbDial>("Cutoff");
    Resonance = Child<TAbDial>("Resonance");
    EnvAmount = Child<TAbDial>("EnvAmount");
    CutoffDisplay = Child<TCaptionLabel>("CutoffDisplay");
    ResonanceDisplay = Child<TCaptionLabel>("ResonanceDisplay");
    EnvAmountDisplay = Child<TCaptionLabel>("EnvAmountDisplay");

    CentreAll(*this, {{"CutoffDisplay", "Cutoff"},
                      {"ResonanceDisplay", "Resonance"},
                      {"EnvAmountDisplay", "EnvAmount"}});
    for (const TBindingRow& row : Bindings)
        Bind(row);

    Cutoff->OnValueChange = [this](QWidget* sender) { CutoffValueChange(sender); };
    Resonance->OnValueChange = [this](QWidget* sender) { ResonanceValueChange(sender); };
    EnvAmount->OnValueChange = [this](QWidget* sender) { EnvAmountValueChange(sender); };
    // Comes last, when controls, bindings and handlers are all in place.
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
