#pragma once

// TChorusPanel: the chorus of the edit buffer: which sides are on (parameter 66: bit 1 the left
// side, bit 0 the right), on two rockers, and the chorus rate (67) and depth (68) on dials with
// their captions, which show the edit buffer's fields.

#include "forms/EditorPanel.h"

class TAbDial;
class TAbRockerSwitch;
class TCaptionLabel;

class TChorusPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TChorusPanel(QWidget* owner = nullptr);

    TCaptionLabel* RateDisplay;
    TAbDial* Rate;
    TCaptionLabel* Label9;
    TAbRockerSwitch* Left;
    TCaptionLabel* Label2;
    TAbRockerSwitch* Right;
    TCaptionLabel* DepthDisplay;
    TAbDial* Depth;

    void LeftRightMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void RateValueChange(QWidget* Sender);
    void DepthValueChange(QWidget* Sender);
};
