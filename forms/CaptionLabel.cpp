#include "CaptionLabel.h"

TCaptionLabel::TCaptionLabel(QWidget* parent, const QString& name, QPoint at,
                             const QString& caption)
    : QLabel(parent) {
    setObjectName(name);
    // Captions are the program's own texts, never markup.
    setTextFormat(Qt::PlainText);
    move(at);
    SetCaption(caption);
}

void TCaptionLabel::SetCaption(const QString& caption) {
    setText(caption);
    resize(sizeHint());
}
