/*
 * Draws rows of arrows from a single outline. ArrowShape holds one arrow in a unit square, and a
 * direction only picks the transform applied before it is stretched over a cell; paintEvent calls
 * it once per cell, left to right.
 */
#include "ArrowLabel.h"

#include <QPainter>
#include <QTransform>

QPolygonF ArrowShape(const QRectF& cell, TArrow direction) {
    // Pointing right in a unit square, then turned and fitted into the cell.
    const QPolygonF right(
        {{0, 0.3}, {0.5, 0.3}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0.5, 0.7}, {0, 0.7}});
    QTransform turn;
    switch (direction) {
    case TArrow::Right:
        break;
    case TArrow::Left:
        turn = QTransform(-1, 0, 0, 1, 1, 0);
        break;
    case TArrow::Up:
        turn = QTransform(0, -1, 1, 0, 0, 1); // (x, y) to (y, 1 - x)
        break;
    case TArrow::Down:
        turn = QTransform(0, 1, 1, 0, 0, 0); // (x, y) to (y, x)
        break;
    }
    // QTransform applies the scale to a point before the translation: in a 12 by 11 cell at (14,
    // 0), the tip (1, 0.5) lands on (26, 5.5).
    const QTransform fit =
        QTransform::fromTranslate(cell.left(), cell.top()).scale(cell.width(), cell.height());
    return fit.map(turn.map(right));
}

TArrowLabel::TArrowLabel(QWidget* parent, TArrow direction, int count, QPoint at, QSize cell,
                         int spacing)
    : QWidget(parent), FDirection(direction), FCount(count), FCell(cell), FSpacing(spacing) {
    setGeometry(at.x(), at.y(), count * cell.width() + (count - 1) * spacing, cell.height());
    // Clicks on the label go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TArrowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i < FCount; ++i)
        painter.drawPolygon(ArrowShape(
            QRectF(i * (FCell.width() + FSpacing), 0, FCell.width(), FCell.height()), FDirection));
}
