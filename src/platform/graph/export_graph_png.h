// SPDX-License-Identifier: GPL-3.0-or-later
// A graph saved as a PNG picture, drawn by QCustomPlot itself, with its
// title, time and legend.
#pragma once

#include <QString>

#include "platform/graph/graph_picture.h"

class QCustomPlot;
class QWidget;

namespace tarnov {

// Draws graph with its present content into path, at its size on screen,
// with the caption's bands above and below.
// The video graph and the strip chart share one place on PANEL: a graph
// hidden there is drawn at the size of sharesPlaceWith, the one shown.
// The file is replaced as a whole once the picture is completely written;
// false with the reason (the old file then stays as it was).
bool SaveGraphPng(QCustomPlot& graph, const QWidget& sharesPlaceWith, const GraphCaption& caption, const QString& path,
                  QString& error);

}  // namespace tarnov
