#include "controls/KeptGroupBox.h"

TKeptGroupBox::TKeptGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

TKeptGroupBox::TLookKey TKeptGroupBox::LookKey() const {
    return {size(),      title(),          font(),     palette().cacheKey(), styleSheet(),
            isEnabled(), isActiveWindow(), hasFocus(), underMouse(),         isChecked()};
}

void TKeptGroupBox::paintEvent(QPaintEvent* event) {
    TLookKey key = LookKey();
    if (!(key == FKey)) {
        FMemo.Clear();
        FKey = std::move(key);
    }
    FMemo.Paint(*this, *event, [&] { PaintBox(event); });
}

void TKeptGroupBox::PaintBox(QPaintEvent* event) {
    QGroupBox::paintEvent(event);
}
