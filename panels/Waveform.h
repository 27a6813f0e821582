#pragma once

// TWaveformPanel: a grid of 32 program buttons numbered 0 to 31 in rows of ten. The buttons follow
// the mouse with their looks and do nothing when clicked; the panel shows nothing of the edit
// buffer and sends nothing.

#include "forms/VSForm.h"

#include <array>

class TKelvoButton;

class TWaveformPanel : public TVSForm {
    Q_OBJECT

public:
    static constexpr int ButtonCount = 32;

    explicit TWaveformPanel(QWidget* owner = nullptr);

    // Program00 to Program31.
    std::array<TKelvoButton*, ButtonCount> Programs{};
};

// The place of button n (0-31) in the grid, whose columns and rows are irregular by a pixel.
QRect WaveformButtonPlace(int n);
