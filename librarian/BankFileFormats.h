#pragma once

// The file formats that the librarian keeps a bank in, one row each, so that another format is
// another row. A file's format is the row of its name's extension (in any case), else the first
// row: Load Sysex reads a file in it and Save Sysex writes one, after a save dialog that offers
// the first row's filter and extension. A file that its format refuses is told as "<path> is not
// a <Name>." (caption "Error").

#include "SysexFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct TBankFileFormat {
    QString Name;      // what a file of it is
    QString Filter;    // the file dialog's, "Text shown|pattern"
    QString Extension; // without the dot
    qsizetype Limit;   // the largest file it reads
    std::function<std::optional<TSysexBank>(const QByteArray&)> Read;
    std::function<QByteArray(const TVSProgramBank&)> Write;
};

const std::vector<TBankFileFormat>& BankFileFormats();
const TBankFileFormat& BankFileFormatOf(const QString& path);
