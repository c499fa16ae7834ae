// SPDX-License-Identifier: GPL-3.0-or-later
// Colours of the graphs and readouts (0xRRGGBB).
#pragma once

#include <QColor>

namespace tarnov::colours {

inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kGreen = 0x00FF00;
inline constexpr QRgb kDarkGreen = 0x008000;
inline constexpr QRgb kGrey = 0xA0A0A0;
inline constexpr QRgb kBlack = 0x000000;

// Okabe and Ito's colours, told apart with every common colour blindness.
inline constexpr QRgb kBluishGreen = 0x009E73;
inline constexpr QRgb kBlue = 0x0072B2;
inline constexpr QRgb kVermillion = 0xD55E00;
inline constexpr QRgb kReddishPurple = 0xCC79A7;

}  // namespace tarnov::colours
