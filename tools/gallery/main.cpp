// gallery FOLDER: renders every control in each of its states, and every window of the shell, to
// PNG files in FOLDER, on the offscreen platform, for a person to review the look. It checks
// nothing.

#include "ControlSheets.h"
#include "PanelSheets.h"
#include "WindowSheets.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gallery FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "gallery: cannot create %s\n", argv[1]);
        return 1;
    }
    std::vector<TGallerySheet> sheets = ControlSheets();
    for (TGallerySheet& sheet : WindowSheets())
        sheets.push_back(std::move(sheet));
    for (TGallerySheet& sheet : PanelSheets())
        sheets.push_back(std::move(sheet));
    int written = 0;
    for (const TGallerySheet& sheet : sheets) {
        const QString path = folder.filePath(sheet.Name + ".png");
        if (!RenderSheet(sheet).save(path)) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("gallery: %d sheets in %s\n", written, qPrintable(folder.absolutePath()));
    return 0;
}
