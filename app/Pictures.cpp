#include "Pictures.h"

#include <QLabel>

// The resource file lives in a static library, whose registration the linker would drop unless
// something refers to it.
static void RegisterPictures() {
    Q_INIT_RESOURCE(tamrix);
}

QPixmap Picture(const QString& name) {
    static const bool registered = (RegisterPictures(), true);
    (void)registered;
    return QPixmap(QStringLiteral(":/pictures/") + name);
}

QLabel* PictureLabel(QWidget* parent, const QString& name, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setPixmap(Picture(name));
    return label;
}
