#include "ProgramFiles.h"

#include "RegularFile.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QSaveFile>

namespace {
void Failed(const QString& path, const QString& what) {
    Dialogs().MessageBox(path + what, QStringLiteral("Error"), TMsgButtons::OK,
                         TMsgIcon::Exclamation);
}
} // namespace

void SayNotWritten(const QString& name) {
    Failed(name, QStringLiteral(" could not be written."));
}

std::optional<QByteArray> ReadFileHead(const QString& path, qsizetype limit) {
    QFile file;
    if (!OpenRegularFile(file, path)) {
        Failed(path, QStringLiteral(" could not be read."));
        return std::nullopt;
    }
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        Failed(path, QStringLiteral(" could not be read."));
        return std::nullopt;
    }
    Dialogs().FileUsed(path);
    return bytes;
}

std::optional<QByteArray> ReadProgramFile(const QString& path, qsizetype size,
                                          const QString& wrongSizeText) {
    auto bytes = ReadFileHead(path, size);
    // Without bytes, ReadFileHead has already told the user, so no second message follows.
    if (bytes && bytes->size() != size) {
        Dialogs().MessageBox(path + wrongSizeText, QStringLiteral("Error"), TMsgButtons::OKCancel,
                             TMsgIcon::Exclamation);
        return std::nullopt;
    }
    return bytes;
}

bool WriteProgramFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A write smaller than QSaveFile's buffer only fills the buffer, and commit() renames the
    // temporary file over the target even when flushing that buffer fails (a full disk, a file
    // size limit). So the buffer is flushed first; on any failure the temporary file is dropped
    // (the destructor removes it) and the target is never touched.
    if (!MayReplace(path) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        SayNotWritten(path);
        return false;
    }
    Dialogs().FileUsed(path);
    return true;
}
