// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: what a program printed or wrote, as lines and CSV fields.
#pragma once

#include <QFile>
#include <QString>

#include <sstream>
#include <string>
#include <vector>

namespace tarnov::testing {

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The fields of a CSV line that quotes none.
inline std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');)
        fields.push_back(field);
    return fields;
}

// The whole file, "" when it cannot be read.
inline std::string FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

}  // namespace tarnov::testing
