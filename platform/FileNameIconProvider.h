#pragma once

// TFileNameIconProvider: the icons and type names of a file dialog's list, told from each entry's
// name and kind alone. Qt's own provider asks the MIME database, which reads the first bytes of a
// file whose name says nothing: a read that never returns on some files (/proc/kmsg), while the
// database's lock, held meanwhile, stops the user-interface thread as well.

#include <QFileIconProvider>
#include <QMimeDatabase>

class TFileNameIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase FMimeTypes;
};
