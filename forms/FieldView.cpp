#include "FieldView.h"

#include "LampRow.h"
#include "controls/AbRockerSwitch.h"
#include "controls/AbValueControl.h"

#include <QAbstractButton>
#include <QAbstractSlider>

TFieldView ValueView(TAbValueControl& control) {
    return {[&control](int32_t value) { control.SetDigit(value); },
            [&control]() -> std::optional<int32_t> { return control.Digit(); }};
}

TFieldView SliderView(QAbstractSlider& slider) {
    return {[&slider](int32_t value) { slider.setValue(value); },
            [&slider]() -> std::optional<int32_t> { return slider.value(); }};
}

TFieldView LampView(TLampRow& row, std::optional<int32_t> otherwise) {
    return {[&row, otherwise](int32_t value) {
                row.Light(row.Lamp(value) || !otherwise ? value : *otherwise);
            },
            [&row] { return row.Lit(); }};
}

TFieldView BitView(TAbRockerSwitch& rocker, int32_t bit) {
    return {[&rocker, bit](int32_t value) { rocker.SetChecked((value & bit) != 0); },
            [&rocker, bit]() -> std::optional<int32_t> { return rocker.Checked() ? bit : 0; }};
}

TFieldView CheckView(QAbstractButton& box) {
    return {[&box](int32_t value) { box.setChecked(value != 0); },
            [&box]() -> std::optional<int32_t> { return box.isChecked() ? 1 : 0; }};
}
