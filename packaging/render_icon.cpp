// SPDX-License-Identifier: GPL-3.0-or-later
// render-icon SVG OUTDIR SIZE...: draws the SVG as a square PNG of each size,
// OUTDIR/SIZE.png, so that the icon theme gets its bitmaps from the one
// drawing at build time.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool RenderPng(QSvgRenderer& svg, int size, const QString& path)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        const QString path = outDir + '/' + QString::number(size) + ".png";
        if (size <= 0 || !RenderPng(svg, size, path)) {
            std::fprintf(stderr, "%s: cannot write a %s pixel icon to %s\n", argv[0], argv[i], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
