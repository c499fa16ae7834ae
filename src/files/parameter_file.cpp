// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/parameter_file.h"

#include <algorithm>
#include <cstdint>

namespace tarnov {
namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
constexpr std::size_t kShownWordLength = 20;  // of a refused word, in the reason

bool IsDigits(std::string_view word)
{
    return word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Decimal digits to their value modulo 65536: the low 16 bits of any length.
std::uint16_t LowWord(std::string_view digits)
{
    std::uint32_t value = 0;
    for (char digit : digits)
        value = (value * 10 + static_cast<std::uint32_t>(digit - '0')) & 0xFFFFu;
    return static_cast<std::uint16_t>(value);
}

std::string Shown(std::string_view word)
{
    if (word.size() <= kShownWordLength)
        return std::string(word);
    return std::string(word.substr(0, kShownWordLength)) + "...";
}

// Walks the white-space separated words of a text, counting its lines.
class WordReader {
public:
    explicit WordReader(std::string_view text) : text_(text) {}

    // The next word, or an empty view at the end of the text.
    std::string_view next()
    {
        const std::size_t begin = text_.find_first_not_of(kWhiteSpace, position_);
        if (begin == std::string_view::npos) {
            position_ = text_.size();
            return {};
        }
        line_ += CountLineEnds(position_, begin);
        position_ = std::min(text_.find_first_of(kWhiteSpace, begin), text_.size());
        return text_.substr(begin, position_ - begin);
    }

    int line() const { return line_; }  // of the word last returned

private:
    int CountLineEnds(std::size_t from, std::size_t to) const
    {
        int count = 0;
        for (std::size_t i = from; i < to; ++i)
            count += text_[i] == '\n' ? 1 : 0;
        return count;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
};

}  // namespace

std::string WriteParameterFile(const Packet& pp)
{
    std::string text;
    text.reserve(kParameterFileSize);
    for (std::uint16_t word : pp) {
        const std::string digits = std::to_string(word);
        text.append(kParameterFieldWidth - digits.size(), ' ');
        text += digits;
        text += "\r\n";
    }
    return text;
}

ParameterFileRead ReadParameterFile(std::string_view text)
{
    WordReader words(text);
    Packet pp{};
    for (int i = 0; i < PNUM; ++i) {
        const std::string_view word = words.next();
        if (word.empty())
            return {std::nullopt, "it holds only " + std::to_string(i) + " of the " + std::to_string(PNUM) +
                                      " numbers"};
        if (!IsDigits(word))
            return {std::nullopt,
                    "line " + std::to_string(words.line()) + " holds \"" + Shown(word) + "\", not a number"};
        pp[static_cast<std::size_t>(i)] = LowWord(word);
    }
    return {pp, {}};
}

}  // namespace tarnov
