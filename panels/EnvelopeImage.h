#pragma once

// TEnvelopeImage: the surface of an envelope editor: it shows a picture of its own size, which
// the panel draws, and hands the mouse's presses, moves and releases on it to the panel's
// handlers, with the position in its own pixels.

#include <QImage>
#include <QWidget>

#include <functional>

class TEnvelopeImage : public QWidget {
    Q_OBJECT

public:
    TEnvelopeImage(QWidget* parent, const char* name, const QRect& place);

    // The picture the panel draws into; update() shows it.
    QImage& Picture() { return FPicture; }

    std::function<void(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseDown;
    std::function<void(QWidget* Sender, Qt::KeyboardModifiers Shift, int X, int Y)> OnMouseMove;
    std::function<void(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                       int Y)>
        OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage FPicture;
};
