#pragma once

// TRateEnvelopeEditor: the filter and amplifier envelope editors' shared form. The envelope is
// drawn from point 0 through points 1 to 3 and a sustain 50 wide at level L3, a dotted marker
// line down from the sustain's end, the dotted release with rate R4A and the solid one with R4;
// six points: 0 moves only up and down, 1 to 3 both ways, the releases' points 4 and 4A (5) only
// sideways where they have no level of their own. Beneath it the ten (or nine) value captions
// and the loop and repeat lamps.

#include "panels/EnvelopeEditor.h"

#include <utility>

class TRateEnvelopeEditor : public TEnvelopeEditor {
    Q_OBJECT

public:
    QGroupBox* GroupBox3; // "Level:"
    QGroupBox* GroupBox4; // "Rate:"

    QRect PointRect(int point) const override;
    void DrawEnvelope() override;

protected:
    TRateEnvelopeEditor(QWidget* owner, const QString& caption, const TRateEnvelope& envelope,
                        int16_t loop, int16_t repeat);

    TFieldChanges DragStep(int point, QPoint corner) const override;
    std::optional<int32_t> ShownInPicture(int16_t parameter) const override;

private:
    const TRateEnvelope& FEnvelope;
    // The value captions by parameter: the rates, then the levels.
    std::vector<std::pair<int16_t, TCaptionLabel*>> FCaptions;
};
