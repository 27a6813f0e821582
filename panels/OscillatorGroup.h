#pragma once

// TOscillatorGroupPanel: the four oscillators A-D of the edit buffer, one column each: the wave
// number (parameters 0-3) with its caption and its name from the wave table, and the coarse (4-7)
// and fine (8-11) frequency with one caption between them, "Frequency: coarse.fine". The wave
// captions come from the dial; each frequency caption takes the half of its own dial from the
// dial and the other half from the edit buffer, so for a field outside a dial's range the caption
// shows what the handler that ran last built.

#include "forms/EditorPanel.h"

#include <array>

class QLabel;
class TAbDial;
class TCaptionLabel;

class TOscillatorGroupPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TOscillatorGroupPanel(QWidget* owner = nullptr);

    // Column 0 is oscillator A, 3 oscillator D; the components are named WaveA, CoarseA, ...
    std::array<TCaptionLabel*, 4> WaveDisplay;
    std::array<TAbDial*, 4> Wave;
    std::array<TAbDial*, 4> Coarse;
    std::array<TCaptionLabel*, 4> FrequencyDisplay;
    std::array<TAbDial*, 4> Fine;
    std::array<QLabel*, 4> WaveName;

    void WaveValueChange(int column);
    void CoarseValueChange(int column);
    void FineValueChange(int column);

    static void ShowWaveName(QLabel& label, int32_t wave);
};

// The name of a wave number: "user defined" below 32, the factory waves' names, and the empty
// text for a number without a name.
QString OscillatorWaveName(int32_t wave);
// "Frequency: " coarse "." fine, the fine part with a leading 0 below 10.
QString OscillatorFrequencyCaption(int32_t coarse, int32_t fine);
