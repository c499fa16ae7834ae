// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/graph_tools.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>

#include "display/colours.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/graph_crosshair.h"
#include "platform/graph/x_axis_zoom.h"

namespace tarnov {
namespace {

// The bar graph has no curve to read: what it shows at x is which of its
// marks cover that pixel.
QString BarGraphMarksAt(const platform::CursorGraph& graph, double x)
{
    QStringList marks;
    for (const auto& rectangle : graph.rectangles()) {
        if (x < rectangle.area.left() || x > rectangle.area.right())
            continue;
        const QString mark = rectangle.fill == colours::kRed     ? QStringLiteral("outside the edges")
                             : rectangle.fill == colours::kGreen ? QStringLiteral("tolerance band")
                                                                 : QString();
        if (!mark.isEmpty() && !marks.contains(mark))
            marks << mark;
    }
    return marks.join(QStringLiteral(", "));
}

// While frozen the hint says so: a still graph could be taken for a sensor that stopped.
void ShowFreezeInHint(QLabel& hint, const QString& readingHint, bool frozen)
{
    hint.setText(frozen ? QStringLiteral("Graphs frozen: the readouts stay live. Press Freeze graphs again "
                                         "to show the live data.")
                        : readingHint);
    hint.setEnabled(frozen);  // dark while frozen, grey as a plain hint
}

}  // namespace

void InstallGraphTools(platform::CursorGraph& bar, platform::CursorGraph& video, QAbstractButton& fullRange,
                       QAbstractButton& freeze, QLabel& hint)
{
    platform::GraphCrosshair::Options barReadout;
    barReadout.describe = [&bar](double x) { return BarGraphMarksAt(bar, x); };
    new platform::GraphCrosshair(bar, barReadout);

    platform::GraphCrosshair::Options videoReadout;
    videoReadout.measures = true;
    new platform::GraphCrosshair(video, videoReadout);

    auto* zoom = new platform::XAxisZoom(video);
    fullRange.setEnabled(false);
    QObject::connect(zoom, &platform::XAxisZoom::zoomedChanged, &fullRange, &QWidget::setEnabled);
    QObject::connect(&fullRange, &QAbstractButton::clicked, zoom, &platform::XAxisZoom::Reset);
    QObject::connect(&freeze, &QAbstractButton::toggled, &hint,
                     [&hint, readingHint = hint.text()](bool frozen) { ShowFreezeInHint(hint, readingHint, frozen); });
}

}  // namespace tarnov
