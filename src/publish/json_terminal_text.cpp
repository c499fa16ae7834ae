// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/json_terminal_text.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

#include <cstdio>

namespace tarnov {
namespace {

bool ObeyedByTerminals(char32_t c)
{
    return c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::optional<std::string> JsonTerminalText(const std::string& payload)
{
    const QByteArray bytes = QByteArray::fromStdString(payload);
    QJsonParseError error{};
    QJsonDocument::fromJson(bytes, &error);
    const QString text = QString::fromUtf8(bytes);
    if (error.error != QJsonParseError::NoError || text.toUtf8() != bytes)
        return std::nullopt;
    // Valid JSON holds no raw control character in a string: a tab or line
    // break here is white space between tokens.
    std::string line;
    for (const char32_t c : text.toUcs4()) {
        if (c == '\t' || c == '\n' || c == '\r') {
            line += ' ';
        } else if (ObeyedByTerminals(c)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            line += escaped;
        } else {
            line += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    return line;
}

}  // namespace tarnov
