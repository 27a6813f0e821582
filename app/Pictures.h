#pragma once

// The program's own pictures (resources/pictures/), by file name: "computer.png".

#include <QPixmap>

QPixmap Picture(const QString& name);
