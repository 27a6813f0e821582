#include "CaptionLabel.h"

TCaptionLabel::TCaptionLabel(QWidget* parent, const QString& name, QPoint at,
                             const QString& caption)
    : QLabel(parent) {
    setObjectName(name);
    // Captions are the program's own texts, never markup.
    setTextFormat(Qt::PlainText);
    move(at);
    Fit(caption);
}

void TCaptionLabel::SetCaption(const QString& caption) {
    // The same text keeps its size: it is not laid out again.
    if (caption != text())
        Fit(caption);
}

void TCaptionLabel::Fit(const QString& caption) {
    setText(caption);
    resize(sizeHint());
}
