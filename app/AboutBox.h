#pragma once

// TAboutBox: the dialog of Help, About: the product name, the version and the date the program
// was built, the trademark note and the credits. It has no buttons; its title bar closes it.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* owner);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Version;
    QLabel* Date;
    QLabel* Credits;
    QLabel* Label4;
    QLabel* Image2;
};
