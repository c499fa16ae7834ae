// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

#include "app/status_line.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

constexpr const char* kDialoutHint =
    "Serial ports belong to the group dialout: join it (sudo adduser $USER dialout), then log out and log in again.";

// Root passes every permission check through CAP_DAC_OVERRIDE and
// CAP_DAC_READ_SEARCH. Capabilities belong to a thread: this takes the two
// out of the calling thread's effective set for the guard's life, so that a
// device's mode bites as it does for a user outside dialout. They stay
// permitted and come back at the end. Without them (a plain user) it changes
// nothing.
class PermissionsBindThisThread {
public:
    PermissionsBindThisThread()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            throw std::runtime_error("capget failed");
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        if (syscall(SYS_capset, &header_, reduced) != 0)
            throw std::runtime_error("capset failed");
    }
    ~PermissionsBindThisThread() { syscall(SYS_capset, &header_, saved_); }
    PermissionsBindThisThread(const PermissionsBindThisThread&) = delete;
    PermissionsBindThisThread& operator=(const PermissionsBindThisThread&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

// A device nobody may open, as a serial port is to a user outside dialout.
class RefusedDevice {
public:
    RefusedDevice()
    {
        if (::chmod(pty_.device().c_str(), 0) != 0)
            throw std::runtime_error("chmod failed");
    }
    const std::string& device() const { return pty_.device(); }

private:
    SilentPty pty_;
};

struct ExplanationCase {
    int code;
    std::string reason;
    std::string expected;
};

TEST(OpenFailureExplanation, SaysWhyAndAdvisesDialoutOnlyWhenAccessWasRefused)
{
    const ExplanationCase cases[] = {
        {platform::kErrCannotOpen, "/dev/ttyS0: Permission denied",
         std::string("Cannot open port\n/dev/ttyS0: Permission denied\n") + kDialoutHint},
        // Another program holds the port's lock: a group would not help.
        {platform::kErrCannotOpen, "/dev/ttyUSB0: Permission error while locking the device",
         "Cannot open port\n/dev/ttyUSB0: Permission error while locking the device"},
        {platform::kErrCannotOpen, "/dev/ttyUSB0: No such file or directory",
         "Cannot open port\n/dev/ttyUSB0: No such file or directory"},
        {platform::kErrNoSerialPorts, "this machine has no serial port",
         "No serial port found\nthis machine has no serial port"},
        {platform::kErrInvalidPort, "", "Invalid port number"},
    };
    for (const ExplanationCase& c : cases)
        EXPECT_EQ(OpenFailureExplanation(c.code, c.reason), c.expected) << c.reason;
}

using PermissionHint = ProgramTest;

TEST_F(PermissionHint, RefusedPortKeepsTheStatusTextAndExplainsInTheTooltipUntilAnotherPortOpens)
{
    RefusedDevice refused;
    SimulatedSensor sensor;
    {
        PermissionsBindThisThread asAUser;
        Start({refused.device(), sensor.device()});
    }
    const auto& status = *p().main().TEXTStatus;
    EXPECT_EQ(status.text().toStdString(), "Cannot open port");
    const std::string tip = status.toolTip().toStdString();
    EXPECT_EQ(tip, "Cannot open port\n" + refused.device() + ": Permission denied\n" + kDialoutHint);

    p().main().DropDCom->setFocus();
    QTest::keyClick(p().main().DropDCom, Qt::Key_Down);  // port 2: the sensor
    EXPECT_EQ(status.text().toStdString(), sim::SensorConfig{}.firmwareText);
    EXPECT_EQ(status.toolTip(), status.text()) << "no advice left over from the refused port";
}

}  // namespace
}  // namespace tarnov::testing
