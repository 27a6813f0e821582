#pragma once

// The program's own pictures: those of resources/pictures/, by file name ("computer.png"), and
// the labels that show a picture in a form.

#include <QPixmap>

class QLabel;
class QRect;
class QWidget;

QPixmap Picture(const QString& name);
// The picture's resource path, for a style sheet's url().
QString PicturePath(const QString& name);
// A label in that place of its form that shows the picture at its top left.
QLabel* PictureLabel(QWidget* parent, const QPixmap& picture, const QRect& place);
QLabel* PictureLabel(QWidget* parent, const QString& name, const QRect& place);
