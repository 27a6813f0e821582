#pragma once

// TLampRow: one row of radio lamps that stands for one field, a lamp per value (the arpeggiator's
// settings, an envelope's loop and repeat). The row is lit by comparing each lamp's value with
// the field, so any value that no lamp stands for, negative or large, leaves the row dark.
// Lighting raises no click; a click by the user lights the lamp and then calls OnClick with it.

#include "controls/Color.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;
class TAbLED;

struct TLampSpec {
    const char* Name;
    const char* Caption;
    QRect Place; // a width or height of 0 takes the lamp's own size for its caption
    int Value;   // also the lamp's Tag
};

class TLampRow {
public:
    // The lamps into `parent` (a group box or the form), one radio row by `groupIndex`.
    void Build(QWidget* parent, int groupIndex, std::span<const TLampSpec> lamps);

    void Light(int32_t value);
    // The value of the lit lamp, or none while the row is dark.
    std::optional<int32_t> Lit() const;
    TAbLED* Lamp(int32_t value) const;
    const std::vector<TAbLED*>& Lamps() const { return FLamps; }

    void SetOnClick(const std::function<void(QWidget* Sender)>& handler);
    void SetCaptionColor(TColor color);

private:
    std::vector<TAbLED*> FLamps;
};
