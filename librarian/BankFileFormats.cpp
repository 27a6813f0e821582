#include "BankFileFormats.h"

#include <QFileInfo>

const std::vector<TBankFileFormat>& BankFileFormats() {
    static const std::vector<TBankFileFormat> formats = {
        {QStringLiteral("Prophet VS system-exclusive file"),
         QStringLiteral("SYSEX files (*.syx)|*.SYX"), QStringLiteral("syx"), SysexFileLimit,
         ReadSysexFile, SysexFile},
    };
    return formats;
}

const TBankFileFormat& BankFileFormatOf(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    for (const TBankFileFormat& format : BankFileFormats())
        if (extension.compare(format.Extension, Qt::CaseInsensitive) == 0)
            return format;
    return BankFileFormats().front();
}
