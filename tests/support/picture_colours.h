// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct colours of a picture, to tell what a saved graph shows.
#pragma once

#include <QImage>

#include <set>

namespace tarnov::testing {

// Every colour that occurs in image, as 0x00RRGGBB.
inline std::set<QRgb> Colours(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

}  // namespace tarnov::testing
