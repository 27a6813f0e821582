/*
 * Copies the stored picture to the screen and forwards mouse events to whichever handlers are set,
 * with positions rounded to whole pixels.
 */
#include "EnvelopeImage.h"

#include <QMouseEvent>
#include <QPainter>

TEnvelopeImage::TEnvelopeImage(QWidget* parent, const char* name, const QRect& place)
    : QWidget(parent), FPicture(place.size(), QImage::Format_RGB32) {
    setObjectName(QString::fromUtf8(name));
    setGeometry(place);
    FPicture.fill(Qt::black);
    // Painting fills the exposed area from a picture of the widget's size, so Qt need not erase
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TEnvelopeImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source and target are the same rectangle, so nothing is scaled.
    painter.drawImage(event->rect(), FPicture, event->rect());
}

void TEnvelopeImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TEnvelopeImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TEnvelopeImage::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}
