/*
 * Saves a graph as a PNG; a hidden graph takes its size from the widget sharing its place.
 */
#include "files/export_graph_png.h"

#include <qcustomplot.h>

namespace tarnov {

bool SaveGraphPng(QCustomPlot& graph, const QWidget& sharesPlaceWith, const QString& path)
{
    const QSize size = graph.isVisible() ? graph.size() : sharesPlaceWith.size();
    return graph.savePng(path, size.width(), size.height());
}

}  // namespace tarnov
