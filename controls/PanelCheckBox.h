#pragma once

// TPanelCheckBox: the check box of the panels, without a caption: a QCheckBox whose box fills
// its own height, so that a box of 12 x 12 pixels shows all of its indicator instead of the clipped
// part of the style's larger one. The whole control takes the click. Checked, toggled and clicked
// are QCheckBox's: toggled follows every change of the checked state, the program's own as well.
//
//   Tag   free for the form's use

#include <QCheckBox>

class TPanelCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TPanelCheckBox(QWidget* parent = nullptr);

    int Tag = 0;

    QSize sizeHint() const override { return {12, 12}; }
    QSize minimumSizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
