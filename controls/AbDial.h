#pragma once

// TAbDial: the rotary knob of the editor panels, on TAbValueControl (Digit, SignalSettings,
// ChangeLarge, OnValueChange, Tag and the keyboard and wheel operation are described there).
//
//   ScaleSettings()/SetScaleSettings(s)  Steps (default 10) and SubSteps per step (default 2)
//                                        of the scale around the knob
//   Options()/SetOptions(o)              opScale: draw the scale; opScaleText: label its steps
//                                        from SignalSettings.ValueFrom to ValueTo ("##0").
//                                        Default both; 0 draws the knob alone.
//
// The scale spans 270 degrees from the lower left (DigitalFrom) over the top to the lower right
// (DigitalTo), white, with a lime pointer at the value; the knob is raised, shaded from silver to
// 0x303030, its marker clRed while the dial has keyboard focus and 0x000050 otherwise. Dragging
// up or to the right turns the knob up, 150 pixels for the whole range.

#include "controls/AbValueControl.h"

struct TScaleSettings {
    int Steps = 10;
    int SubSteps = 2;
};

class TAbDial : public TAbValueControl {
    Q_OBJECT

public:
    enum TOption : unsigned { opScale = 1, opScaleText = 2 };

    explicit TAbDial(QWidget* parent = nullptr);

    const TScaleSettings& ScaleSettings() const { return FScaleSettings; }
    void SetScaleSettings(const TScaleSettings& settings);
    unsigned Options() const { return FOptions; }
    void SetOptions(unsigned options);

    QSize sizeHint() const override { return {100, 83}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TGeometry;
    TGeometry Layout() const;
    QString StepText(int step) const;

    TScaleSettings FScaleSettings;
    unsigned FOptions = opScale | opScaleText;
    bool FDragging = false;
    QPoint FDragStart;
    int FDragDigit = 0;
};
