// digitrove-icons: draws the program's icon into an icon theme folder.
//
//   digitrove-icons THEME_DIR SIZE...
//
// Writes THEME_DIR/NxN/apps/digitrove.png for each SIZE and
// THEME_DIR/scalable/apps/digitrove.svg. Runs headless with
// QT_QPA_PLATFORM=offscreen.

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// PaintAppIcon draws within a 64×64 box; each output is scaled from this box.
constexpr int kDrawnSize = 64;  // the box the icon is drawn in

// Scales the painter by size / 64 (0.25 for 16, 2.0 for 128), so the same drawing fills any size.
// The painter's block ends before saving so that painting is finished. The folder repeats the
// size, e.g. 48x48/apps.
bool WritePng(const QString& theme, int size)
{
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(size / double(kDrawnSize), size / double(kDrawnSize));
        digitrove::art::PaintAppIcon(p);
    }
    return QDir().mkpath(folder) && image.save(folder + QStringLiteral("/digitrove.png"));
}

// The view box matches the drawing box, so the SVG needs no scaling; the result of end() tells
// whether writing finished.
bool WriteSvg(const QString& theme)
{
    const QString folder = theme + QStringLiteral("/scalable/apps");
    if (!QDir().mkpath(folder)) return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QStringLiteral("/digitrove.svg"));
    svg.setSize(QSize(kDrawnSize, kDrawnSize));
    svg.setViewBox(QRect(0, 0, kDrawnSize, kDrawnSize));
    svg.setTitle(QStringLiteral("Digitrove"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    digitrove::art::PaintAppIcon(p);
    return p.end();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: digitrove-icons THEME_DIR SIZE...\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, which the check below refuses along with
        // negative sizes. The first failing size ends the run before the SVG is written.
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0 || !WritePng(theme, size)) {
            std::fprintf(stderr, "digitrove-icons: cannot write the %s pixel icon into %s\n", argv[i], argv[1]);
            return 1;
        }
    }
    if (!WriteSvg(theme)) {
        std::fprintf(stderr, "digitrove-icons: cannot write the scalable icon into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
