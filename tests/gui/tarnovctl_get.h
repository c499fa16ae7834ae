// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: `tarnovctl get` run as the program it is, for what the GUI
// shows, saves or publishes to be held against.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <string>

namespace tarnov::testing {

// The parameter file `tarnovctl get` writes to out from the sensor's RAM.
inline QByteArray TarnovctlGet(const std::string& device, const QString& out)
{
    QProcess process;
    process.start(QStringLiteral(TARNOVCTL_PATH),
                  {"get", "--port", QString::fromStdString(device), "--from", "ram", "--out", out});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tarnov::testing
