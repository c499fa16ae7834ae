// SPDX-License-Identifier: GPL-3.0-or-later
// What one run leaves for the next: a first start with nothing remembered,
// a second that restores each item, a port from the command line that wins,
// and a clean start after the settings are forgotten.
#include <gtest/gtest.h>

#include <QAction>

#include "app/port_watch.h"
#include "app/remembered_state.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

class RememberedStateTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetRememberedState(); }
    void TearDown() override
    {
        End();
        platform::SetPortDirectory({});
        ForgetRememberedState();
    }

    Program& Run(PortMemory memory)
    {
        End();
        UsePorts({first.device(), second.device()});
        first.server().ClearRequests();
        second.server().ClearRequests();
        program = std::make_unique<Program>();
        StartProgram(*program, memory);
        return *program;
    }

    void End()
    {
        for (int port = 1; port <= 2; ++port)
            platform::CloseCom(port);
        platform::SetPortLostHandler(nullptr);
        program.reset();
    }

    QAction& ReconnectAction() { return *program->panel->findChild<QAction*>("actionReconnect"); }

    SimulatedSensor first;
    SimulatedSensor second;
    std::unique_ptr<Program> program;
};

// What the user changes in the first run, and what each start should show.
struct Remembered {
    int port;
    QSize panelSize;
    bool popupOpen;
    int zoom;
    int object1;
    int object2;
    bool reconnect;
};

Remembered Shown(Program& p)
{
    return {p.link.com,
            p.panel->size(),
            p.popup->isVisible() && p.main().TOGGBTN_ParaII->isChecked(),
            p.main().SWITCHZoom->value(),
            p.pop().NUMObject1->value(),
            p.pop().NUMObject2->value(),
            PortWatchOf(p)->reconnects()};
}

void ExpectShown(Program& p, const Remembered& expected, const char* when)
{
    const Remembered shown = Shown(p);
    EXPECT_EQ(shown.port, expected.port) << when;
    EXPECT_EQ(platform::GetRingValue(p.main().DropDCom), expected.port) << when;
    EXPECT_EQ(shown.panelSize, expected.panelSize) << when;
    EXPECT_EQ(shown.popupOpen, expected.popupOpen) << when;
    EXPECT_EQ(shown.zoom, expected.zoom) << when;
    EXPECT_EQ(shown.object1, expected.object1) << when;
    EXPECT_EQ(shown.object2, expected.object2) << when;
    EXPECT_EQ(shown.reconnect, expected.reconnect) << when;
}

TEST_F(RememberedStateTest, ASecondStartRestoresWhatTheFirstLeftAndResetStartsClean)
{
    Program& fresh = Run(PortMemory::UseRemembered);
    const Remembered defaults = Shown(fresh);
    EXPECT_EQ(defaults.port, 1) << "nothing remembered: port 1";
    EXPECT_FALSE(defaults.popupOpen);
    EXPECT_TRUE(defaults.reconnect);
    EXPECT_FALSE(first.commands().empty());

    fresh.panel->resize(fresh.panel->size().expandedTo(fresh.panel->minimumSize()) + QSize(37, 23));
    const QSize otherSize = fresh.panel->size();
    ASSERT_NE(otherSize, defaults.panelSize);
    const Remembered changed{2, otherSize, true, 1, 1234, 4321, false};
    fresh.main().DropDCom->setCurrentIndex(fresh.main().DropDCom->findData(2));
    emit fresh.main().DropDCom->activated(fresh.main().DropDCom->currentIndex());
    QTest::mouseClick(fresh.main().TOGGBTN_ParaII, Qt::LeftButton);
    fresh.main().SWITCHZoom->setValue(1);
    fresh.pop().NUMObject1->setValue(1234);
    fresh.pop().NUMObject2->setValue(4321);
    ReconnectAction().setChecked(false);
    ExpectShown(fresh, changed, "as changed in the first run");
    RememberState(fresh);

    ExpectShown(Run(PortMemory::UseRemembered), changed, "second start");
    EXPECT_TRUE(first.commands().empty()) << "the remembered port was set up, not port 1";
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));

    Program& chosen = Run(PortMemory::Ignore);
    EXPECT_EQ(chosen.link.com, 1) << "a port from the command line wins";
    EXPECT_TRUE(second.commands().empty());

    ForgetRememberedState();
    Program& clean = Run(PortMemory::UseRemembered);
    ExpectShown(clean, defaults, "after the settings were forgotten");
}

TEST_F(RememberedStateTest, ARememberedPortThatIsGoneLeavesPort1)
{
    ProgramSettings()->setValue("port/device", "/dev/no-such-adapter");
    EXPECT_EQ(Run(PortMemory::UseRemembered).link.com, 1);
    EXPECT_FALSE(first.commands().empty());
}

}  // namespace
}  // namespace tarnov::testing
