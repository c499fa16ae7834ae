// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse-wheel zoom and drag of a CursorGraph's x axis. The view stays inside
// the range the program scaled the axis to, and a new scaling by the program
// shows that range whole again.
#pragma once

#include <QObject>

namespace tarnov::platform {

class CursorGraph;

class XAxisZoom : public QObject {
    Q_OBJECT
public:
    // Lives as long as graph (it is the zoom's parent).
    explicit XAxisZoom(CursorGraph& graph);

    // The narrowest view, in axis units: a few samples of the line stay in sight.
    static constexpr double kNarrowest = 16.0;

    // Shows the whole scaled range again.
    void Reset();
    bool zoomed() const;

signals:
    void zoomedChanged(bool zoomed);

private:
    void keepInside();

    CursorGraph& graph_;
    bool zoomed_ = false;
};

}  // namespace tarnov::platform
