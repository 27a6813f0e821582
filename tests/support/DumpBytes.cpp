#include "DumpBytes.h"

#include "model/VSSysex.h"

#include <QByteArray>
#include <QFile>

QString Hex(const TBytes& bytes) {
    const QByteArray raw(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return QString::fromLatin1(raw.toHex(' ').toUpper());
}

TBytes Packed(const TVSProgram& program) {
    // Pack gets only a bare pointer, so the buffer must have its full size beforehand.
    TBytes dump(TVSProgram::DumpSize);
    program.Pack(dump.data());
    return dump;
}

TBytes SingleDump(uint8_t program, const TVSProgram& source) {
    TBytes dump(VSProgramDumpSize);
    WriteVSProgramDump(dump.data(), program, source);
    return dump;
}

TBytes BankDump(const TVSProgramBank& bank) {
    TBytes dump(VSBankDumpSize);
    WriteVSBankDump(dump.data(), bank);
    return dump;
}

std::optional<TBytes> RealDump(const QString& name) {
    const QString overridden = qEnvironmentVariable("TAMRIX_REAL_DATA");
    // A non-empty environment variable takes precedence over the folder compiled in.
    QFile file((overridden.isEmpty() ? QString::fromUtf8(TAMRIX_REAL_DATA) : overridden) + "/" +
               name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return TBytes(bytes.begin(), bytes.end());
}
