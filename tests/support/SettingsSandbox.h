#pragma once

// Keeps every test away from the user's own settings: the INI store of QSettings points into a
// temporary folder for the whole test run, and a test that needs a fresh store makes its own.

#include <QString>
#include <QTemporaryDir>

class TSettingsFolder {
public:
    TSettingsFolder();
    ~TSettingsFolder();

    // The settings file of this folder (it may not exist).
    QString FileName() const;
    // Writes the file with these lines after a [General] header.
    void Write(const QString& lines) const;
    // The file's content, or "<missing>".
    QString Read() const;

private:
    QTemporaryDir FDir;
};
