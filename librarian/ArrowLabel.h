#pragma once

// TArrowLabel: one or two thick white arrows side by side, pointing right, left, up or down, that
// show which way a button moves programs.

#include <QPolygonF>
#include <QWidget>

enum class TArrow { Right, Left, Up, Down };

// The arrow that fills a cell, pointing that way: a shaft half as thick as the head.
QPolygonF ArrowShape(const QRectF& cell, TArrow direction);

class TArrowLabel : public QWidget {
    Q_OBJECT

public:
    // `count` arrows in cells of `cell` pixels, `spacing` apart, the whole label at `at`.
    TArrowLabel(QWidget* parent, TArrow direction, int count, QPoint at, QSize cell = {13, 11},
                int spacing = 2);

    TArrow Direction() const { return FDirection; }
    int Count() const { return FCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TArrow FDirection;
    int FCount;
    QSize FCell;
    int FSpacing;
};
