// SPDX-License-Identifier: GPL-3.0-or-later
// Where a picture of a widget shows text: the columns that hold ink, to tell
// a whole number from one cut at an edge or scrolled out of sight.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tarnov::testing {

// The first and last column of ink, in the picture's pixels.
struct InkColumns {
    int first = 0;
    int last = 0;
    int width() const { return last - first + 1; }
};

// Ink is what differs clearly from the background, antialiased edges included.
inline bool IsInk(QRgb pixel, QRgb background)
{
    constexpr int kClearly = 64;
    return std::abs(qRed(pixel) - qRed(background)) > kClearly ||
           std::abs(qGreen(pixel) - qGreen(background)) > kClearly ||
           std::abs(qBlue(pixel) - qBlue(background)) > kClearly;
}

// The ink inside area (in the picture's pixels), or nothing when there is none.
inline std::optional<InkColumns> InkIn(const QImage& picture, const QRect& area, QRgb background)
{
    std::optional<InkColumns> ink;
    const QRect inside = area & picture.rect();
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (IsInk(picture.pixel(x, y), background)) {
                ink = InkColumns{ink ? ink->first : x, x};
                break;
            }
    return ink;
}

// The widget as its screen shows it, in device pixels, and the part of it
// within inset logical pixels of its edges, in those pixels: a line edit's
// text lies there, clear of its frame.
struct WidgetPicture {
    QImage image;
    QRect inside;
};

inline WidgetPicture PictureOf(QWidget& widget, int inset)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRectF logical = QRectF(widget.rect()).adjusted(inset, inset, -inset, -inset);
    const QRectF device(logical.topLeft() * ratio, logical.size() * ratio);
    return {image, device.toAlignedRect() & image.rect()};
}

// How wide text is in ink, drawn alone in font at a device pixel ratio.
inline int InkWidthOf(const QString& text, const QFont& font, qreal ratio)
{
    const QFontMetrics metrics(font);
    const QSize logical(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height());
    QImage alone(logical * ratio, QImage::Format_RGB32);
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::white);
    QPainter painter(&alone);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(metrics.height(), metrics.height() + metrics.ascent() / 2), text);
    painter.end();
    const std::optional<InkColumns> ink = InkIn(alone, alone.rect(), qRgb(255, 255, 255));
    return ink ? ink->width() : 0;
}

}  // namespace tarnov::testing
