/*
 * Pairs the caption of each Edit-menu row with a function made for its panel class, and hands the
 * result out as one shared, constant table. The panel headers are needed here because CreatePanel
 * is instantiated for each class.
 */
#include "PanelTable.h"

#include "app/DebugPanel.h"
#include "librarian/ProgramSelect.h"
#include "panels/AmplifierEnvelope.h"
#include "panels/Arpeggiator.h"
#include "panels/Chorus.h"
#include "panels/Filter.h"
#include "panels/FilterEnvelope.h"
#include "panels/KeyboardMode.h"
#include "panels/LFOGroup.h"
#include "panels/MidiChannels.h"
#include "panels/MixEnvelope.h"
#include "panels/Modulation.h"
#include "panels/OscillatorGroup.h"
#include "panels/VoiceControl.h"
#include "panels/Waveform.h"

// One line per row, in the order of the rows' Tags. A row without a factory keeps its Edit-menu
// item disabled.
const TPanelRows& PanelTable() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it. An ampersand marks the letter that follows as the menu
    // mnemonic; Mix Envelope has none, and several rows share a letter.
    static const TPanelRows rows = {{
        {QStringLiteral("&Amplifier Envelope"), CreatePanel<TAmplifierEnvelopePanel>},
        {QStringLiteral("&Arpeggiator"), CreatePanel<TArpeggiatorPanel>},
        {QStringLiteral("&Chorus"), CreatePanel<TChorusPanel>},
        {QStringLiteral("&Debug"), CreatePanel<TDebugPanel>},
        {QStringLiteral("&Filter"), CreatePanel<TFilterPanel>},
        {QStringLiteral("&Filter Envelope"), CreatePanel<TFilterEnvelopePanel>},
        {QStringLiteral("&Keyboard Mode"), CreatePanel<TKeyboardModePanel>},
        {QStringLiteral("&LFO Group"), CreatePanel<TLFOGroupPanel>},
        {QStringLiteral("&Midi"), CreatePanel<TMidiPanel>},
        {QStringLiteral("Mix Envelope"), CreatePanel<TMixEnvelopePanel>},
        {QStringLiteral("&Modulation"), CreatePanel<TModulationPanel>},
        {QStringLiteral("&Oscillator Group"), CreatePanel<TOscillatorGroupPanel>},
        {QStringLiteral("&Program Select"), CreatePanel<TProgramSelectPanel>},
        {QStringLiteral("&Voice Control"), CreatePanel<TVoiceControlPanel>},
        {QStringLiteral("&Waveform"), CreatePanel<TWaveformPanel>},
    }};
    return rows;
}
