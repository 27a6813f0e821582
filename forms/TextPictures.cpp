#include "TextPictures.h"

#include "controls/PanelFont.h"

#include <QPainter>

QPixmap TextTag(QSize size, const QString& text, TTextRun run, TColor face) {
    QPixmap tag(size);
    tag.fill(ToQColor(face));
    QPainter painter(&tag);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = PanelFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ToQColor(clWhite));
    QRectF area(QPointF(0, 0), QSizeF(size));
    if (run == TTextRun::Upward) {
        // Turned a quarter to the left: the text's baseline runs up the tag's length.
        painter.translate(0, size.height());
        painter.rotate(-90);
        area = QRectF(0, 0, size.height(), size.width());
    }
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
    return tag;
}

void DrawTurnedText(QPainter& painter, QPointF origin, double degrees, const QString& text) {
    painter.save();
    painter.translate(origin);
    painter.rotate(-degrees);
    // drawText takes the baseline; the cell's top is the font's ascent above it.
    painter.drawText(QPointF(0, painter.fontMetrics().ascent()), text);
    painter.restore();
}
