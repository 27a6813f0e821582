#pragma once

// TVoiceControlPanel: unison with its detune (parameter 64: 0 unison off, 1-7 on with that
// detune) on a rocker and a dial, glide (65) and program volume (69) on dials, and the pans of the
// eight voices (70-77) on sliders. With "Move sliders together" checked, a moved pan slider writes
// its value into every pan slider: each slider that changes runs its own handler inside the loop,
// so the handlers nest and each stores and sends its pan when it finishes, the innermost first and
// the moved slider last.

#include "forms/EditorPanel.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class TAbDial;
class TAbHSlider;
class TAbRockerSwitch;
class TCaptionLabel;

class TVoiceControlPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TVoiceControlPanel(QWidget* owner = nullptr);

    TCaptionLabel* ProgramVolumeDisplay;
    TCaptionLabel* GlideDisplay;
    TAbDial* ProgramVolume;
    TAbDial* Glide;
    QGroupBox* VoicePan;
    std::array<TCaptionLabel*, 8> Voice;
    std::array<TCaptionLabel*, 8> P;
    std::array<TAbHSlider*, 8> Pan;
    QCheckBox* LinkSliders;
    QGroupBox* UnisonDetune;
    TCaptionLabel* Label9;
    TAbRockerSwitch* Unison;
    TAbDial* Detune;
    QLabel* DetuneDisplay;

    // The rows of the pan handler, by the slider's Tag.
    struct TPanRow {
        int16_t Parameter;
        TCaptionLabel* Label;
        TAbHSlider* Slider;
    };
    std::array<TPanRow, 8> PanParameterTable;

    void UnisonMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void DetuneValueChange(QWidget* Sender);
    void GlideValueChange(QWidget* Sender);
    void ProgramVolumeValueChange(QWidget* Sender);
    void PanValueChange(QWidget* Sender);

    std::optional<int32_t> Shown(int16_t parameter) const override;

protected:
    void Refresh(int16_t parameter) override;
};

// "Pan: " with the value, "+" before a value above 0.
QString PanCaption(int32_t pan);
