#pragma once

// TFieldView: how one control shows a parameter's value, and what it shows read back. An editor
// panel's binding moves its views to the edit buffer's value on every refresh, and reads them
// back to store a change and to say what the panel shows. The ready-made views cover the
// controls that the panels share; a panel whose control does more when it is moved (a layout, a
// box that follows) builds its own view beside them.

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractSlider;
class TAbRockerSwitch;
class TAbValueControl;
class TLampRow;

struct TFieldView {
    std::function<void(int32_t value)> Show;
    std::function<std::optional<int32_t>()> Read;
};

// A dial's or slider's Digit, which clamps to the control's range.
TFieldView ValueView(TAbValueControl& control);
// A scroll bar's or track bar's value, which clamps to its range.
TFieldView SliderView(QAbstractSlider& slider);
// A row of lamps, lit by comparing each lamp's value with the field: a value that no lamp stands
// for leaves the row dark, or with `otherwise` lights that value's lamp. Dark, it reads none.
TFieldView LampView(TLampRow& row, std::optional<int32_t> otherwise = std::nullopt);
// A rocker that is on while `bit` is set in the field; it reads back as `bit` or 0, so that the
// rockers of one field's bits, the views of one binding, read back the field as their sum.
TFieldView BitView(TAbRockerSwitch& rocker, int32_t bit);
// A check box of a routing switch: checked for any value but 0, read back as 1 or 0.
TFieldView CheckView(QAbstractButton& box);
