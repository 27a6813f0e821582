#pragma once

// TAmplifierEnvelopePanel: the amplifier envelope of the edit buffer, drawn and dragged: four
// levels L0 to L3 (parameters 24-27) and five rates R1, R2, R3, R4 and R4A (19-23), the loop (28)
// and the repeat count (29). Both releases end at level 0, so points 4 and 4A sit on the bottom
// line and move only sideways.

#include "panels/RateEnvelopeEditor.h"

// The six points' fields: level, rate and the level each sits at.
extern const TRateEnvelope AmplifierEnvelopePointTable;

class TAmplifierEnvelopePanel : public TRateEnvelopeEditor {
    Q_OBJECT

public:
    explicit TAmplifierEnvelopePanel(QWidget* owner = nullptr);
};
