/*
 * Fills in the amplifier's parameter numbers for the shared rate-envelope editor, which does the
 * work: NoField marks a level or rate that a point does not have.
 */
#include "AmplifierEnvelope.h"

namespace {
constexpr int16_t Loop = 28;
constexpr int16_t Repeat = 29;
} // namespace

const TRateEnvelope AmplifierEnvelopePointTable = {
    {19, 20, 21, 22, 23},
    NoField,
    {{
        {24, NoField, 24},
        {25, 19, 25},
        {26, 20, 26},
        {27, 21, 27},
        {NoField, 22, NoField},
        {NoField, 23, NoField},
    }},
};

TAmplifierEnvelopePanel::TAmplifierEnvelopePanel(QWidget* owner)
    : TRateEnvelopeEditor(owner, QStringLiteral("Amplifier Envelope"), AmplifierEnvelopePointTable,
                          Loop, Repeat) {
    FinishConstruction();
}
