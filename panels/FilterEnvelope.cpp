/*
 * Hands the shared rate envelope editor the filter envelope's parameter numbers, as a point table
 * plus loop and repeat; the panel itself only finishes its construction.
 */
#include "FilterEnvelope.h"

namespace {
constexpr int16_t Loop = 40;
constexpr int16_t Repeat = 41;
} // namespace

const TRateEnvelope FilterEnvelopePointTable = {
    {30, 31, 32, 33, 34},
    39,
    {{
        {35, NoField, 35},
        {36, 30, 36},
        {37, 31, 37},
        {38, 32, 38},
        {39, 33, 39},
        {NoField, 34, 39},
    }},
};

TFilterEnvelopePanel::TFilterEnvelopePanel(QWidget* owner)
    : TRateEnvelopeEditor(owner, QStringLiteral("Filter Envelope"), FilterEnvelopePointTable, Loop,
                          Repeat) {
    FinishConstruction();
}
