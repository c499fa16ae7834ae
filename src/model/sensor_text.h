// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that come from the sensor (firmware text) and our own texts in the
// sensor's code page: Windows-1252 in, UTF-8 out, safe to show.
#pragma once

#include <string>
#include <string_view>

namespace tarnov {

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves
// undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Like Cp1252ToUtf8, with control characters made visible: tab, CR and LF
// become a space, every other control byte (and DEL) the symbol for it
// (U+2400 + code), so nothing the sensor sends can act on the display.
std::string DisplayableText(std::string_view cp1252);

}  // namespace tarnov
