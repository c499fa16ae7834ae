// SPDX-License-Identifier: GPL-3.0-or-later
#include "branding/brand_variants.h"

#include <array>

namespace tarnov::branding {
namespace {

// Keeps the header layouts in one table indexed by variant number and hands out copies of its
// entries. The table is built on the first call and shared by later ones. An entry's position is
// its number, so inserting or removing one renumbers those after it; the empty entry at index 5
// keeps the last layout at 6.
const std::array<std::optional<BrandVariant>, 7>& Variants()
{
    // Values follow the field order of BrandVariant. The two places before the last colour are
    // title, then version: variant 2 puts them at (300, 35) and (450, 40), and swapping them would
    // still compile.
    static const std::array<std::optional<BrandVariant>, 7> variants{{
        BrandVariant{kWhite, std::nullopt, {}, kDarkGrey, {20, 20}, {170, 26}, kDarkGrey},
        BrandVariant{kBlue, std::nullopt, {}, kWhite, {20, 20}, {170, 26}, kWhite},
        BrandVariant{kBlue,
                     Logo{{300, 10}, ":/branding/logos/example_sensors_light.svg"},
                     {{"Example Sensor Systems", 10}, {"Tel. +00 000 000 000", 25}, {"www.example.com", 40}},
                     kWhite,
                     {300, 35},
                     {450, 40},
                     kWhite},
        BrandVariant{kWhite, Logo{{470, 8}, ":/branding/logos/example_sensors_dark.svg"}, {}, kDarkGrey,
                     {20, 20}, {170, 26}, kDarkGrey},
        BrandVariant{kBlue,
                     Logo{{470, 7}, ":/branding/logos/example_optics_light.svg"},
                     {{"Example Optics", 7}, {"Tel. +00 00 0000 0000", 22}, {"www.example.org", 37}},
                     kWhite,
                     {220, 30},
                     {370, 36},
                     kWhite},
        std::nullopt,
        BrandVariant{kWhite,
                     Logo{{670, 7}, ":/branding/logos/example_measurement_dark.svg"},
                     {{"Example Measurement Ltd.", 10}, {"1 Example Street, 00000 Example Town", 25},
                      {"Tel. +00 0000 00000", 40}},
                     kBlack,
                     {300, 22},
                     {450, 28},
                     kDarkGrey},
    }};
    return variants;
}

}  // namespace

std::optional<BrandVariant> FindBrandVariant(int variant)
{
    // The sign is tested before the cast below, which would turn -1 into a huge index. With seven
    // entries, 6 passes and 7 is refused.
    if (variant < 0 || variant >= static_cast<int>(Variants().size()))
        return std::nullopt;
    return Variants()[static_cast<std::size_t>(variant)];
}

}  // namespace tarnov::branding
