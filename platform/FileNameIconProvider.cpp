#include "FileNameIconProvider.h"

QIcon TFileNameIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    const QMimeType type = FMimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(type.iconName());
    return themed.isNull() ? icon(File) : themed;
}

QString TFileNameIconProvider::type(const QFileInfo& info) const {
    // Only a regular file has its contents looked at; folders, links and devices are named by
    // their kind.
    if (!info.isFile() || info.isRoot())
        return QFileIconProvider::type(info);
    const QMimeType type = FMimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return type.comment().isEmpty() ? type.name() : type.comment();
}
