/*
 * Makes one lamp per spec and keeps the pointers in FLamps, in spec order. Each lamp's Tag carries
 * its value, by which Light, Lit and Lamp match lamps to values. The other methods walk FLamps, so
 * they find nothing until Build has run.
 */
#include "LampRow.h"

#include "controls/AbLED.h"

void TLampRow::Build(QWidget* parent, int groupIndex, std::span<const TLampSpec> lamps) {
    for (const TLampSpec& spec : lamps) {
        auto* lamp = new TAbLED(parent);
        lamp->setObjectName(QString::fromUtf8(spec.Name));
        lamp->SetMode(TAbLED::mRadioButton);
        lamp->SetGroupIndex(groupIndex);
        lamp->SetCaption(QString::fromUtf8(spec.Caption));
        lamp->Tag = spec.Value;
        // Read after the caption is set, since the hint depends on it; a Place 60 by 0 keeps width
        // 60 and takes the hint's height.
        const QSize own = lamp->sizeHint();
        lamp->setGeometry(spec.Place.x(), spec.Place.y(),
                          spec.Place.width() > 0 ? spec.Place.width() : own.width(),
                          spec.Place.height() > 0 ? spec.Place.height() : own.height());
        FLamps.push_back(lamp);
    }
}

void TLampRow::Light(int32_t value) {
    // Null when no lamp has the value; the loop then clears the whole row.
    TAbLED* lit = Lamp(value);
    for (TAbLED* lamp : FLamps)
        if (lamp != lit)
            lamp->SetChecked(false);
    if (lit)
        lit->SetChecked(true);
}

std::optional<int32_t> TLampRow::Lit() const {
    for (const TAbLED* lamp : FLamps)
        if (lamp->Checked())
            return lamp->Tag;
    return std::nullopt;
}

TAbLED* TLampRow::Lamp(int32_t value) const {
    for (TAbLED* lamp : FLamps)
        if (lamp->Tag == value)
            return lamp;
    return nullptr;
}

void TLampRow::SetOnClick(const std::function<void(QWidget* Sender)>& handler) {
    for (TAbLED* lamp : FLamps)
        lamp->OnClick = handler;
}

void TLampRow::SetCaptionColor(TColor color) {
    for (TAbLED* lamp : FLamps)
        lamp->SetFontColor(color);
}
