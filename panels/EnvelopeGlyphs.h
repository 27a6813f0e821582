#pragma once

// The glyphs of the envelope editors' points: a strip of seven 16 x 16 cells, one bit per pixel
// (0 black, 1 white), built once from its rows of 16-bit words. Cell 0 is the mask, a black disc
// on white; cells 1 to 6 are the glyphs of points 0 to 5 (labelled 0, 1, 2, 3, 4 and 4A), each a
// white disc carrying its label in black, on black. A glyph is drawn as the mask ANDed onto the
// picture, then the glyph ORed onto it: the disc covers what lies beneath, the corners leave it.

#include <QImage>
#include <QPoint>

class QPainter;

inline constexpr int GlyphSize = 16;
inline constexpr int GlyphCount = 6;

// The strip, 112 x 16 pixels, Format_Mono with the colour table black, white.
const QImage& EnvelopeGlyphStrip();

// The glyph of point `point` (0-5) with its top-left corner at `cell`, in the painter's
// coordinates; the painter's composition mode is left as it was found.
void DrawPointGlyph(QPainter& painter, QPoint cell, int point);
