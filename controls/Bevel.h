#pragma once

// The raised or sunken edge shared by the buttons, the rocker and the slider: strips of whole
// pixels, so that the edge stays sharp with antialiasing on. `topLeft` paints the left column
// and the top row, `bottomRight` the right column and the bottom row; only the top-left corner
// pixel takes `topLeft`, the other three corners take `bottomRight`. Each further pixel of
// `width` steps one pixel inwards.

#include <QColor>
#include <QPainter>
#include <QRect>

void DrawBevel(QPainter& painter, QRect rect, int width, const QColor& topLeft,
               const QColor& bottomRight);
