#include "WidgetTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

void ShowForm(QWidget& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

QImage Snapshot(QWidget& widget) {
    // A fixed format without alpha keeps comparisons independent of the platform's pixmap format.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage OnScreen(QWidget& widget) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget* window = widget.window();
    const QImage picture = window->screen()->grabWindow(window->winId()).toImage();
    const QRect place(widget.mapTo(window, QPoint(0, 0)), widget.size());
    return picture.copy(place).convertToFormat(QImage::Format_RGB32);
}

void TStripedForm::SetStripes(const QColor& colour) {
    FStripes = colour;
    update();
}

void TStripedForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(FStripes, 1));
    for (int x = -height(); x < width(); x += 7)
        painter.drawLine(x, 0, x + height(), height());
}

TColor PixelAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    // Red goes into the lowest byte, the reverse of QRgb: FF8000 becomes 0x0080FF.
    return TColor(qRed(rgb)) | TColor(qGreen(rgb)) << 8 | TColor(qBlue(rgb)) << 16;
}

void Play(QWidget& control, const std::vector<TMouseStep>& steps) {
    for (const auto& step : steps) {
        switch (step.Action) {
        case TMouseStep::Press:
            QTest::mousePress(&control, step.Button, {}, step.At);
            break;
        case TMouseStep::Move:
            QTest::mouseMove(&control, step.At);
            break;
        case TMouseStep::Release:
            QTest::mouseRelease(&control, step.Button, {}, step.At);
            break;
        case TMouseStep::DoubleClick:
            QTest::mouseDClick(&control, step.Button, {}, step.At);
            break;
        }
    }
}
