// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

#include "platform/io/lasting_port_name.h"
#include "publish/publish_settings.h"
#include "support/pty_master.h"

namespace tarnov {
namespace {

// A default sensor id names the same sensor on every run: never the number
// the system gave a pty this time, but a link's own name where the port was
// opened through one.
TEST(LastingPortName, IsALinksOwnNameAndNeverAPtysNumber)
{
    const testing::PtyMaster pty;
    const QTemporaryDir dir;
    const QString link = dir.filePath("line-7");
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.device()), link));
    const std::string ptyNumber = QFileInfo(QString::fromStdString(pty.device())).fileName().toStdString();

    EXPECT_EQ(platform::LastingPortName(link.toStdString()), "line-7") << "the link, not the pty behind it";
    EXPECT_EQ(platform::LastingPortName(pty.device()), "pty");
    EXPECT_TRUE(DefaultSensorIdOfPort(link.toStdString()).ends_with("-line-7"));
    EXPECT_TRUE(DefaultSensorIdOfPort(pty.device()).ends_with("-pty")) << DefaultSensorIdOfPort(pty.device());
    EXPECT_FALSE(DefaultSensorIdOfPort(pty.device()).ends_with("-" + ptyNumber));
    EXPECT_EQ(platform::LastingPortName("tcp://10.0.0.5:4001"), "tcp://10.0.0.5:4001");
    EXPECT_EQ(platform::LastingPortName("/dev/ttyS0-not-here"), "/dev/ttyS0-not-here") << "a device's own name lasts";
}

}  // namespace
}  // namespace tarnov
