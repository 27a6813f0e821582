#pragma once

// TEditorPanel: what every editor panel shares on top of TVSForm. An editor panel holds no values
// of its own: it shows fields of the edit buffer on its controls, stores a control's change into
// its field and sends that parameter at once, and moves its controls when the field changes
// elsewhere, with its send guard cleared so that nothing goes back.
//
// A panel binds each parameter it shows, once, as data: the parameter, its dial or slider, the
// other controls that show it (views: a lamp row, rockers for its bits, a check box), its caption
// label and where the caption takes its number from (the field, or the control, which clamps);
// the rows of BoundRows.h bind a dial with its caption as they build it.
//   UpdateAll          ParameterChanged(p, 0xFFFF) for every parameter, in ascending order
//   ProgramReceived    UpdateAll
//   ParameterChanged   the guard cleared (restored afterwards) while Refresh moves the controls
//   Refresh(p)         moves p's bound control and views to the edit buffer's value, and
//                      rebuilds a caption whose source is the field when it shows another value
//                      (the control may not have moved: it stops at its end); panels that draw
//                      a parameter refresh the drawing themselves
//   Shown(p)           what the bound controls show, read back: the sum of the views' values
//   StoreSendShow(p)   the plain change handler: with the guard set, what the controls show into
//                      the field and the parameter sent; the caption rebuilt in any case
// A panel's constructor ends with FinishConstruction, which fills every control and then sets the
// guard. Handlers that the panel makes special (a guard ignored, nested chains, mirrors) are
// written out in the panel's own unit.

#include "FieldView.h"
#include "VSForm.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TAbValueControl;
class TCaptionLabel;
class TProphetVS;
class TVSProgram;

enum class TCaptionSource { Field, Control };

// The caption for a value, or none to leave the caption as it is.
using TCaptionText = std::function<std::optional<QString>(int32_t value)>;

struct TParameterBinding {
    int16_t Parameter = 0;
    // The dial or slider that shows the parameter; Bind makes it the first view.
    TAbValueControl* Control = nullptr;
    TCaptionLabel* Caption = nullptr;
    TCaptionSource Source = TCaptionSource::Field;
    TCaptionText Text = {};
    // The controls that show the parameter. None: the panel shows it by its own means.
    std::vector<TFieldView> Views = {};
    // The value that the caption was last built from: the control's design value until then.
    std::optional<int32_t> CaptionValue = std::nullopt;
};

// "Prefix" followed by the decimal value.
TCaptionText NumberCaption(const QString& prefix);

class TEditorPanel : public TVSForm {
    Q_OBJECT

public:
    // The send guard: set while a change of a control is the user's, cleared while the panel
    // moves its own controls.
    bool FSendChanges = false;

    void UpdateAll() override;
    void ProgramReceived() override;
    void ParameterChanged(int16_t parameter, int16_t value) override;

    // The parameters the panel shows, in the order UpdateAll refreshes them: ascending.
    const std::vector<int16_t>& Parameters() const { return FParameters; }
    const TParameterBinding* Binding(int16_t parameter) const;
    // The value that the panel's controls show for a parameter now, read back from its views;
    // panels that draw a parameter say what the drawing shows.
    virtual std::optional<int32_t> Shown(int16_t parameter) const;

    // Adds the binding, and its parameter to the refresh order (public for the row builders).
    void Bind(TParameterBinding binding);

protected:
    explicit TEditorPanel(QWidget* owner = nullptr);

    static TProphetVS& Instrument();
    static TVSProgram& EditBuffer();
    // The edit buffer's field of a value parameter.
    static int32_t& Field(int16_t parameter);
    // The edit buffer's value of a parameter: its field, or its routing switch as 1 or 0; and
    // stored there (a switch is on for any value but 0).
    static int32_t Value(int16_t parameter);
    static void Store(int16_t parameter, int32_t value);

    // A parameter that the panel draws and refreshes by its own Refresh, in the refresh order.
    void AddParameter(int16_t parameter);
    void FinishConstruction();

    virtual void Refresh(int16_t parameter);
    void StoreSendShow(int16_t parameter);
    // The bound caption rebuilt from its source.
    void ShowCaption(int16_t parameter);
    // TProphetVS::SendParameter on the run's instrument.
    static void Send(int16_t parameter);

private:
    TParameterBinding* FindBinding(int16_t parameter);

    std::vector<TParameterBinding> FBindings;
    std::vector<int16_t> FParameters;
};
