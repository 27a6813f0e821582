#pragma once

// Rows of a panel's component table and the builders that turn each into its control, with the
// looks the panels share. A built control carries the row's name as its object name, has its
// fixed geometry and its design value, and raises nothing: its handler is connected afterwards.

#include <QRect>

class QWidget;
class TAbDial;
class TAbHSlider;
class TAbRockerSwitch;
class TCaptionLabel;

// The scale around a dial: Steps marks with SubSteps between them, labelled from the range's
// first value (DigitalFrom) to ValueTo when Text is set.
struct TDialScale {
    int Steps = 10;
    int SubSteps = 2;
    double ValueTo = 100;
    bool Text = true;
};
// The editor panels' value dial: 10 steps of 2, labelled 0 to 100.
inline constexpr TDialScale ValueScale{};
// A plain scale of marks without texts, as the shape selectors have.
constexpr TDialScale PlainScale(int steps, int subSteps = 1) {
    return {steps, subSteps, 0, false};
}

struct TDialRow {
    const char* Name;
    QRect Place;
    int From;
    int To;
    int Design; // Digit in the form
    TDialScale Scale = ValueScale;
    int ChangeLarge = 10; // Page Up and Page Down
};

struct TSliderRow {
    const char* Name;
    QRect Place;
    int From;
    int To;
    int Design;
    int Tag = 0;
};

struct TRockerRow {
    const char* Name;
    QRect Place;
    int Tag = 0;
};

// A text that never changes, or a caption's design text: auto-sized from its left edge.
struct TTextRow {
    const char* Name;
    QPoint At;
    const char* Text;
};

TAbDial* BuildDial(QWidget* parent, const TDialRow& row);
TAbHSlider* BuildSlider(QWidget* parent, const TSliderRow& row);
TAbRockerSwitch* BuildRocker(QWidget* parent, const TRockerRow& row);
TCaptionLabel* BuildText(QWidget* parent, const TTextRow& row);
