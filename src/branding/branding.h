// SPDX-License-Identifier: GPL-3.0-or-later
// The header strip of PANEL: title, version and, by brand variant, a firm's
// logo and contact lines. Start-up lays it out once; it is not changed after.
#pragma once

#include <string>

class QLabel;
class QWidget;

namespace tarnov {

// What the header is drawn on, and the two lines it always shows.
struct BrandingHeader {
    QWidget& strip;       // DECOHeader
    QLabel& logo;         // PICLogo
    std::string title;    // szSoftName, Windows-1252
    std::string version;  // szSoftVersion, Windows-1252
};

// Lays the header out for variant 0 to 6: header colour, logo, firm lines,
// then the title (18 point) and the version (11 point). Variant 5 and any
// number outside 0..6 change nothing.
void ShowLogo(const BrandingHeader& header, int variant);

// Puts one new line of plain text (Windows-1252) on the header strip with
// its top-left corner at (left, top) in panel pixels, in the application's
// font at pointSize, colours as 0x00RRGGBB. The new control is owned by the
// strip and not kept for later use.
void ShowInfoText(QWidget& strip, int background, int textColour, const std::string& text, int left, int top,
                  int pointSize);

}  // namespace tarnov
