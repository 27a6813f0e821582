#include "EditorPanel.h"

#include "CaptionLabel.h"
#include "SendGuard.h"
#include "controls/AbValueControl.h"
#include "midi/ProphetVS.h"
#include "model/VSProgram.h"

#include <algorithm>

TCaptionText NumberCaption(const QString& prefix) {
    // The prefix is captured by value, as the function outlives this call; "Rate " with 42 gives
    // "Rate 42".
    return [prefix](int32_t value) { return prefix + QString::number(value); };
}

TEditorPanel::TEditorPanel(QWidget* owner) : TVSForm(owner) {}

TProphetVS& TEditorPanel::Instrument() {
    return *ProphetVS;
}

TVSProgram& TEditorPanel::EditBuffer() {
    return ProphetVS->FEditBuffer;
}

int32_t& TEditorPanel::Field(int16_t parameter) {
    return *EditBuffer().Field(parameter);
}

int32_t TEditorPanel::Value(int16_t parameter) {
    if (const int32_t* field = EditBuffer().Field(parameter))
        return *field;
    const bool* routing = EditBuffer().SwitchField(parameter);
    return routing && *routing ? 1 : 0;
}

void TEditorPanel::Store(int16_t parameter, int32_t value) {
    if (int32_t* field = EditBuffer().Field(parameter))
        *field = value;
    else if (bool* routing = EditBuffer().SwitchField(parameter))
        *routing = value != 0;
}

void TEditorPanel::Send(int16_t parameter) {
    ProphetVS->SendParameter(parameter);
}

void TEditorPanel::Bind(TParameterBinding binding) {
    AddParameter(binding.Parameter);
    // Bound before the first refresh: the label holds the caption of the control's design value.
    if (binding.Control) {
        binding.CaptionValue = binding.Control->Digit();
        binding.Views.insert(binding.Views.begin(), ValueView(*binding.Control));
    }
    FBindings.push_back(std::move(binding));
}

void TEditorPanel::AddParameter(int16_t parameter) {
    // Every panel refreshes in the order of the parameters' numbers, whatever order it builds
    // its controls in.
    FParameters.insert(std::upper_bound(FParameters.begin(), FParameters.end(), parameter),
                       parameter);
}

namespace {

template <class TBindings>
auto* Find(TBindings& bindings, int16_t parameter) {
    const auto found = std::find_if(bindings.begin(), bindings.end(), [parameter](const auto& b) {
        return b.Parameter == parameter;
    });
    return found == bindings.end() ? nullptr : &*found;
}

} // namespace

const TParameterBinding* TEditorPanel::Binding(int16_t parameter) const {
    return Find(FBindings, parameter);
}

TParameterBinding* TEditorPanel::FindBinding(int16_t parameter) {
    return Find(FBindings, parameter);
}

void TEditorPanel::FinishConstruction() {
    // The guard is still false here, so filling the controls sends nothing.
    UpdateAll();
    FSendChanges = true;
}

void TEditorPanel::UpdateAll() {
    // The value is a mere placeholder, -1 as an int16_t: ParameterChanged reads the field instead.
    for (int16_t parameter : FParameters)
        ParameterChanged(parameter, int16_t(0xFFFF));
}

void TEditorPanel::ProgramReceived() {
    UpdateAll();
}

void TEditorPanel::ParameterChanged(int16_t parameter, int16_t /*value*/) {
    // The edit buffer holds the value already; a control moved here raises its handler, which
    // with the guard cleared only rebuilds its caption.
    const TSendGuard guard(FSendChanges);
    // The guard lasts until this function returns, so Refresh has to move its controls at once; a
    // postponed move would count as the user's.
    Refresh(parameter);
}

void TEditorPanel::Refresh(int16_t parameter) {
    const TParameterBinding* binding = Binding(parameter);
    if (!binding)
        return;
    const int32_t value = Value(parameter);
    for (const TFieldView& view : binding->Views)
        view.Show(value);
    // A control that already stands at the end of its range does not move for a field at or
    // beyond that end, and then no handler rebuilds the caption.
    if (binding->Source == TCaptionSource::Field && binding->CaptionValue != value)
        ShowCaption(parameter);
}

void TEditorPanel::StoreSendShow(int16_t parameter) {
    const TParameterBinding* binding = Binding(parameter);
    if (!binding)
        return;
    if (FSendChanges) {
        if (const std::optional<int32_t> shown = Shown(parameter)) {
            Store(parameter, *shown);
            Send(parameter);
        }
    }
    ShowCaption(parameter);
}

void TEditorPanel::ShowCaption(int16_t parameter) {
    TParameterBinding* binding = FindBinding(parameter);
    if (!binding || !binding->Caption || !binding->Text)
        return;
    const int32_t value = binding->Source == TCaptionSource::Control && binding->Control
                              ? binding->Control->Digit()
                              : Value(parameter);
    if (const std::optional<QString> text = binding->Text(value)) {
        binding->Caption->SetCaption(*text);
        binding->CaptionValue = value;
    }
}

std::optional<int32_t> TEditorPanel::Shown(int16_t parameter) const {
    const TParameterBinding* binding = Binding(parameter);
    if (!binding || binding->Views.empty())
        return std::nullopt;
    int32_t shown = 0;
    for (const TFieldView& view : binding->Views) {
        const std::optional<int32_t> part = view.Read();
        if (!part)
            return std::nullopt;
        shown += *part;
    }
    return shown;
}
