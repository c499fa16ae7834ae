// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/export_graph_png.h"

#include <QBuffer>
#include <QImage>

#include <qcustomplot.h>

#include "platform/files/file_io.h"

namespace tarnov {
namespace {

// QCustomPlot::savePng's default: 96 dpi, written into the picture.
constexpr int kDotsPerMeter = static_cast<int>(96 / 0.0254);

}  // namespace

bool SaveGraphPng(QCustomPlot& graph, const QWidget& sharesPlaceWith, const GraphCaption& caption, const QString& path,
                  QString& error)
{
    // Refused before drawing, so that a picture is not drawn for nothing.
    error = SaveRefusal(path);
    if (!error.isEmpty())
        return false;
    const QSize size = graph.isVisible() ? graph.size() : sharesPlaceWith.size();
    // Drawn into memory first: QCustomPlot::savePng writes the file in place,
    // so a full disk would leave half a picture where the old one was.
    QImage image = DrawGraphPicture(graph, size, caption);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = QStringLiteral("the picture could not be drawn");
        return false;
    }
    return SaveWholeFile(path, png, error);
}

}  // namespace tarnov
