#pragma once

// TFilterEnvelopePanel: the filter envelope of the edit buffer, drawn and dragged: five levels
// L0 to L4 (parameters 35-39) and five rates R1, R2, R3, R4 and R4A (30-34), the loop (40) and
// the repeat count (41). Both releases aim at L4, which point 4 carries; point 4A sits at its
// height.

#include "panels/RateEnvelopeEditor.h"

// The six points' fields: level, rate and the level each sits at.
extern const TRateEnvelope FilterEnvelopePointTable;

class TFilterEnvelopePanel : public TRateEnvelopeEditor {
    Q_OBJECT

public:
    explicit TFilterEnvelopePanel(QWidget* owner = nullptr);
};
