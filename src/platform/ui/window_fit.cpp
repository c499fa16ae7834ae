// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/window_fit.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tarnov::platform {
namespace {

// Title bar and borders the window manager adds around the window.
constexpr int kFrameAllowance = 40;

class WidthFollower : public QObject {
public:
    explicit WidthFollower(QScrollArea& area) : QObject(&area), area_(area) {}

    void fit()
    {
        QWidget* content = area_.widget();
        if (content == nullptr)
            return;
        // The bar's room is kept even while it is hidden: when it shows, nothing gets clipped.
        const int width = content->sizeHint().width() + area_.verticalScrollBar()->sizeHint().width() +
                          2 * area_.frameWidth();
        if (area_.minimumWidth() != width || area_.maximumWidth() != width)
            area_.setFixedWidth(width);
        // The whole column shows: the window's minimum height is what it needs.
        const int height = content->minimumSizeHint().height() + 2 * area_.frameWidth();
        if (area_.minimumHeight() != height)
            area_.setMinimumHeight(height);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // A layout tells of changes only once it has been activated; the first
        // one, on showing, with the style's sizes in place, is the show.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    QScrollArea& area_;
};

}  // namespace

void FitIntoScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(0, kFrameAllowance);
    window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
}

void FitToContent(QScrollArea& area)
{
    auto* follower = new WidthFollower(area);
    if (area.widget() != nullptr)
        area.widget()->installEventFilter(follower);
    // A change of the widget's size hint is told to the viewport it sits in.
    area.viewport()->installEventFilter(follower);
    follower->fit();
}

}  // namespace tarnov::platform
