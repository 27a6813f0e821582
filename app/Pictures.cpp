#include "Pictures.h"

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
