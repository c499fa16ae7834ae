// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/window_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace tarnov::platform {
namespace {

// Title bar and borders the window manager adds around the window.
constexpr int kFrameAllowance = 40;
// Of that, each border, as wide as a window manager's resize border.
constexpr int kBorderAllowance = 8;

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

// The screen whose available area holds most of rect; the primary one when none holds any.
const QScreen* ScreenMostUnder(const QRect& rect)
{
    const QScreen* most = QGuiApplication::primaryScreen();
    qint64 mostArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        const qint64 area = qint64{common.width()} * common.height();
        if (area > mostArea) {
            mostArea = area;
            most = screen;
        }
    }
    return most;
}

// What the frame adds around the window: as the window manager drew it once
// the window shows, else room for a title bar and borders.
QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (frame == inner)
        return {kBorderAllowance, kFrameAllowance - 2 * kBorderAllowance, kBorderAllowance, kBorderAllowance};
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Where a stretch of length starting at start lies within the room's
// stretch: wholly inside, or at the room's start when it is the longer one,
// so that a title bar stays within reach.
int Within(int start, int length, int roomStart, int roomLength)
{
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

void KeepOnScreen(QWidget& window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = ScreenMostUnder(window.frameGeometry());
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    const QSize size = window.size().boundedTo(room.size().shrunkBy(frame)).expandedTo(window.minimumSizeHint());
    const QSize framed = size.grownBy(frame);
    const QPoint at = window.pos();  // the frame's top left corner
    window.resize(size);
    window.move(Within(at.x(), framed.width(), room.x(), room.width()),
                Within(at.y(), framed.height(), room.y(), room.height()));
}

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
