// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a broker's credentials file as a user writes one, readable
// by its owner alone unless the test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tarnov::testing {

inline QString WriteCredentialsFile(const QString& path, const QByteArray& text,
                                    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
    file.setPermissions(permissions);
    return path;
}

}  // namespace tarnov::testing
