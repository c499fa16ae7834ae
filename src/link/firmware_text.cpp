// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/firmware_text.h"

#include "model/frame.h"

namespace tarnov {

// Decodes the answer one character at a time, from words or single bytes depending on the board
// type; bytes above 0x7F pass through unconverted, so the caller must convert the code page.
std::string DecodeFirmwareText(std::span<const std::uint8_t, 72> answer, std::uint16_t pcbtype)
{
    std::string text;
    if (pcbtype == 0) {
        for (std::size_t i = 0; i < answer.size() / 2; ++i) {
            // The bytes 01 41 make the word 0x0141, whose low byte 0x41 is 'A'.
            const char character = static_cast<char>(ReadWord(answer, 2 * i) & 0xFF);
            if (character == '\0')  // also 0x0100: the character is the low byte
                break;
            text += character;
        }
        return text;
    }
    for (const std::uint8_t byte : answer) {
        if (byte == 0)
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

}  // namespace tarnov
