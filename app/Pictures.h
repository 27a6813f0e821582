#pragma once

// The program's own pictures (resources/pictures/), by file name: "computer.png".

#include <QPixmap>

class QLabel;
class QRect;
class QWidget;

QPixmap Picture(const QString& name);
// A label that shows the picture in that place of its form.
QLabel* PictureLabel(QWidget* parent, const QString& name, const QRect& place);
