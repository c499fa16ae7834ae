// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graph/graph_accessibility.h"

#include <QAccessibleWidget>

#include <qcustomplot.h>

namespace tarnov::platform {
namespace {

// Makes Qt's accessibility layer see any QCustomPlot, derived classes included, as a chart: the
// factory builds the interface for plots and returns null for other objects, leaving those to Qt.
QAccessibleInterface* ChartOf(const QString&, QObject* object)
{
    if (auto* plot = qobject_cast<QCustomPlot*>(object))
        return new QAccessibleWidget(plot, QAccessible::Chart);
    return nullptr;
}

}  // namespace

void AnnounceGraphsAsCharts()
{
    // A static local is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ChartOf);
        return true;
    }();
    (void)installed;
}

}  // namespace tarnov::platform
