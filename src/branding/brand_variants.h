// SPDX-License-Identifier: GPL-3.0-or-later
// The brand variants of PANEL's header strip: its colour, the logo, the firm
// lines and where title and version stand. The firm and its logos are
// fictitious, ours to supply.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnov::branding {

// 0x00RRGGBB
inline constexpr int kWhite = 0xFFFFFF;
inline constexpr int kDarkGrey = 0x808080;
inline constexpr int kBlue = 0x0080FF;
inline constexpr int kBlack = 0x000000;

inline constexpr int kTitlePointSize = 18;
inline constexpr int kLinePointSize = 11;  // version and firm lines
inline constexpr int kFirmLineLeft = 15;

struct Place {
    int left;
    int top;
};

struct Logo {
    Place place;
    std::string file;  // a Qt resource path
};

struct FirmLine {
    std::string text;
    int top;  // every firm line starts at kFirmLineLeft
};

struct BrandVariant {
    int headerColour;
    std::optional<Logo> logo;  // none: the logo picture is hidden
    std::vector<FirmLine> firmLines;
    int firmTextColour;
    Place title;
    Place version;
    int titleTextColour;  // of title and version
};

// The layout of a variant; none for variant 5 and for any number outside
// 0..6, which leave the header as it is.
std::optional<BrandVariant> FindBrandVariant(int variant);

}  // namespace tarnov::branding
