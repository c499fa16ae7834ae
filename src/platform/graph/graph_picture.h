// SPDX-License-Identifier: GPL-3.0-or-later
// A graph as a picture that says what it shows: a title and the time above
// it, a legend below, and a y scale even where the widget on screen shows
// none. Only the picture gets them; the widget stays as it is.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

class QCustomPlot;

namespace tarnov {

struct LegendEntry {
    QString name;
    QRgb colour;  // 0x00RRGGBB
};

struct GraphCaption {
    QString title;
    QString time;                     // when the picture was taken, ISO 8601
    QString software;                 // "tarnov-derar 2.4b"
    std::vector<LegendEntry> legend;  // what each colour stands for
    QString yAxisLabel;               // for a y axis hidden on screen: its label, with ticks, in the picture
};

// graph drawn at plotSize, the title and time in a band above it (the time
// on its own line when both do not fit side by side; a picture narrower
// than the time is widened to hold it whole) and the legend below; the
// caption is also written into the picture's text fields (Title, Creation
// Time, Software, Description), which PNG keeps.
QImage DrawGraphPicture(QCustomPlot& graph, QSize plotSize, const GraphCaption& caption);

}  // namespace tarnov
