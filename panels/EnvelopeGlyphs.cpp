#include "EnvelopeGlyphs.h"

#include <QPainter>

#include <array>
#include <cstdint>

namespace {

constexpr int CellCount = GlyphCount + 1; // the mask, then the six glyphs

// The strip's rows, top row first, one 16-bit word per cell; the most significant bit is the
// leftmost pixel, 1 is white.
constexpr std::array<std::array<uint16_t, CellCount>, GlyphSize> StripRows = {{
    {0xF81F, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0},
    {0xE007, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8},
    {0xC003, 0x3E1C, 0x3F9C, 0x3E1C, 0x3E1C, 0x3FEC, 0x3FFC},
    {0x8001, 0x7C1E, 0x7F1E, 0x7C0E, 0x7C0E, 0x7FCE, 0x7FFE},
    {0x8001, 0x78CE, 0x7C1E, 0x78CE, 0x79CE, 0x7F8E, 0x7CC6},
    {0x0000, 0xF9CF, 0xF83F, 0xF9CF, 0xFFCF, 0xFF1F, 0xF9C7},
    {0x0000, 0xF9CF, 0xF93F, 0xFFCF, 0xFF8F, 0xFE1F, 0xF193},
    {0x0000, 0xF3CF, 0xFF3F, 0xFF9F, 0xFE1F, 0xFC9F, 0xE993},
    {0x0000, 0xF3CF, 0xFF3F, 0xFF1F, 0xFE1F, 0xF99F, 0xD933},
    {0x0000, 0xF39F, 0xFF3F, 0xFE3F, 0xFF9F, 0xF39F, 0x8103},
    {0x0000, 0xF39F, 0xFF3F, 0xFC7F, 0xFF9F, 0xE00F, 0xF233},
    {0x8001, 0x731E, 0x7E7E, 0x78FE, 0x739E, 0x600E, 0x7272},
    {0x8001, 0x783E, 0x7E7E, 0x701E, 0x703E, 0x7F3E, 0x7FFE},
    {0xC003, 0x387C, 0x3E7C, 0x301C, 0x387C, 0x3F3C, 0x3FFC},
    {0xE007, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8, 0x1FF8},
    {0xF81F, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0},
}};

QImage BuildStrip() {
    QImage strip(CellCount * GlyphSize, GlyphSize, QImage::Format_Mono);
    strip.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int row = 0; row < GlyphSize; ++row) {
        uchar* line = strip.scanLine(row);
        // Format_Mono keeps the leftmost pixel in the most significant bit, as the words do.
        for (int cell = 0; cell < CellCount; ++cell) {
            const uint16_t word = StripRows[std::size_t(row)][std::size_t(cell)];
            line[2 * cell] = uchar(word >> 8);
            line[2 * cell + 1] = uchar(word & 0xFF);
        }
    }
    return strip;
}

// The strip in the painter's colours, so that the raster operations combine colours, not
// palette indexes.
const QImage& ColourStrip() {
    static const QImage strip = EnvelopeGlyphStrip().convertToFormat(QImage::Format_RGB32);
    return strip;
}

} // namespace

const QImage& EnvelopeGlyphStrip() {
    static const QImage strip = BuildStrip();
    return strip;
}

void DrawPointGlyph(QPainter& painter, QPoint cell, int point) {
    const QPainter::CompositionMode found = painter.compositionMode();
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(cell, ColourStrip(), QRect(0, 0, GlyphSize, GlyphSize));
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(cell, ColourStrip(), QRect(GlyphSize * (point + 1), 0, GlyphSize, GlyphSize));
    painter.setCompositionMode(found);
}
