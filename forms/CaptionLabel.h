#pragma once

// TCaptionLabel: a text that sizes itself to its caption, keeping its left edge: a longer caption
// grows to the right, a shorter one shrinks from the right. The panels' value captions and the
// plain texts beside controls are made of it.

#include <QLabel>

class TCaptionLabel : public QLabel {
    Q_OBJECT

public:
    TCaptionLabel(QWidget* parent, const QString& name, QPoint at, const QString& caption);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

private:
    void Fit(const QString& caption);
};
