#pragma once

// TKeyboardModePanel: the keyboard mode (parameter 59: 0 single, 1 split, 2 double) on three
// rockers, and what the mode uses: in split mode the linked program (61) and a drawn keyboard of
// 61 keys on which the split point (60) is dragged, in double mode the linked program with the
// double detune (62) and delay (63), in single mode the switches alone. The panel's width follows
// the mode, and its frame with it.
//
// The keyboard's geometry, hit test and colours are the plain functions below, over the key
// number and a point of the keyboard picture; key k stands for MIDI note k + 36.

#include "controls/Color.h"
#include "forms/EditorPanel.h"

#include <QImage>
#include <QRect>

#include <array>

class QLabel;
class TAbDial;
class TAbRockerSwitch;
class TCaptionLabel;
class TDragSession;

class TKeyboardModePanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TKeyboardModePanel(QWidget* owner = nullptr);

    TAbRockerSwitch* SingleMode;
    TCaptionLabel* Single;
    TAbRockerSwitch* SplitMode;
    TCaptionLabel* Split;
    TAbRockerSwitch* DoubleMode;
    TCaptionLabel* Double;
    QWidget* LinkProgramPanel;
    TCaptionLabel* LinkProgramDisplay;
    TAbDial* LinkProgram;
    QWidget* DoublePanel;
    TCaptionLabel* DetuneDisplay;
    TCaptionLabel* DelayDisplay;
    TAbDial* Detune;
    TAbDial* Delay;
    QWidget* SplitPanel;
    TCaptionLabel* Label1;
    QLabel* Keyboard;

    void ModeMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y);
    void KeyboardMouseDown(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void KeyboardMouseMove(QWidget* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void KeyboardMouseUp(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void LinkProgramValueChange(QWidget* Sender);
    void DetuneValueChange(QWidget* Sender);
    void DelayValueChange(QWidget* Sender);

    void UpdateModeLayout();
    void DrawKeyboard();

    // The key under the pointer while the user drags, -1 while no key is pressed. Set here, not in
    // the constructor: the layout of a split-mode program draws the keyboard before the
    // constructor body would set it.
    int FPressedKey = -1;

    std::optional<int32_t> Shown(int16_t parameter) const override;

protected:
    void Refresh(int16_t parameter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDragSession* FDrag;
};

inline constexpr int KeyboardKeys = 61;
inline constexpr int KeyboardLowestNote = 36;
inline constexpr QSize KeyboardPictureSize{325, 57};

bool KeyIsWhite(int key);
// The key's rectangle on the keyboard picture, Left to Right and Top to Bottom all included:
// its hit area, and with its outline the pixels it covers. White keys reach row 61, below the
// picture's 57 rows.
QRect KeyRect(int key);
// The colour the key is drawn in: the pressed key red, then the split key in the instrument's
// blue, then white or black.
TColor KeyColor(int key, int pressedKey, int32_t splitPoint);
// The key at a point of the picture, black keys first, then white ones in ascending order (a
// column that two white keys share goes to the lower one); -1 for none.
int KeyAtPoint(QPoint at);
// The keyboard as drawn: the white keys, then the black keys over them, each filled in its colour
// with a black outline, cut at the picture's last row.
QImage KeyboardPicture(int pressedKey, int32_t splitPoint);
