#include "Pictures.h"

#include <QLabel>

// The resource file lives in a static library, whose registration the linker would drop unless
// something refers to it.
static void RegisterPictures() {
    Q_INIT_RESOURCE(tamrix);
}

QString PicturePath(const QString& name) {
    static const bool registered = (RegisterPictures(), true);
    (void)registered;
    return QStringLiteral(":/pictures/") + name;
}

QPixmap Picture(const QString& name) {
    return QPixmap(PicturePath(name));
}

QLabel* PictureLabel(QWidget* parent, const QPixmap& picture, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setPixmap(picture);
    return label;
}

QLabel* PictureLabel(QWidget* parent, const QString& name, const QRect& place) {
    return PictureLabel(parent, Picture(name), place);
}
