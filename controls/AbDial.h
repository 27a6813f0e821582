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
//
// Painted whole onto the window's pixels, a dial keeps what its scale and knob made of the pixels
// beneath it; while its size, look (enabled or not), place and those pixels stay the same, a
// paint puts them back and draws only the pointer's rows and the marker anew. The pixels come
// out the same as drawn afresh.

#include "controls/AbValueControl.h"
#include "controls/PixelMemo.h"

#include <memory>

struct TScaleSettings {
    int Steps = 10;
    int SubSteps = 2;
};

class TAbDial : public TAbValueControl {
    Q_OBJECT

public:
    enum TOption : unsigned { opScale = 1, opScaleText = 2 };

    explicit TAbDial(QWidget* parent = nullptr);
    ~TAbDial() override;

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
    struct TLookKey;
    struct TLook;
    TGeometry Layout() const;
    QString StepText(int step) const;
    TLookKey LookKey() const;
    // The geometry and texts for the dial as it is now, worked out anew when its key changed.
    const TLook& Look();
    void DrawScale(QPainter& painter, const TLook& look) const;
    void DrawPointer(QPainter& painter, const TGeometry& g, double angle) const;
    void DrawKnob(QPainter& painter, const TGeometry& g, const QRect& only = {}) const;
    void DrawMarker(QPainter& painter, const TGeometry& g, double angle) const;

    TScaleSettings FScaleSettings;
    unsigned FOptions = opScale | opScaleText;
    bool FDragging = false;
    QPoint FDragStart;
    int FDragDigit = 0;
    std::unique_ptr<TLook> FLook;
    TPixelMemo FMemo;
};
