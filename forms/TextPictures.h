#pragma once

// The lettering of the panels, drawn by the program: name tags in white italic on the
// instrument's blue, reading across or upward, and text turned about the upper left corner of its
// first character cell (the modulation matrix's slanted column heads).

#include "controls/Palette.h"

#include <QPixmap>
#include <QPointF>
#include <QString>

class QPainter;

enum class TTextRun { Across, Upward };

// A tag of that size with the text centred on it.
QPixmap TextTag(QSize size, const QString& text, TTextRun run, TColor face = clFace);

// Draws the text turned by `degrees` counter-clockwise, with `origin` at the upper left corner of
// its first character cell, in the painter's font and pen.
void DrawTurnedText(QPainter& painter, QPointF origin, double degrees, const QString& text);
