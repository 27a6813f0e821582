#pragma once

// TFilterPanel: the filter of the edit buffer, cutoff (parameter 12), resonance (13) and envelope
// amount (14): a dial each, with a caption underneath that shows the edit buffer's field.

#include "forms/EditorPanel.h"

class TAbDial;
class TCaptionLabel;

class TFilterPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TFilterPanel(QWidget* owner = nullptr);

    TCaptionLabel* CutoffDisplay;
    TCaptionLabel* ResonanceDisplay;
    TCaptionLabel* EnvAmountDisplay;
    TAbDial* Cutoff;
    TAbDial* Resonance;
    TAbDial* EnvAmount;

    void CutoffValueChange(QWidget* Sender);
    void ResonanceValueChange(QWidget* Sender);
    void EnvAmountValueChange(QWidget* Sender);
};
