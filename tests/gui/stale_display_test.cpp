// SPDX-License-Identifier: GPL-3.0-or-later
// Once the sensor is no longer heard (its port lost, or a live mode's
// "Timeout RS232-Line!"), nothing on the panels passes for current: every
// readout greys and drops the band's colour, the graphs are washed pale and
// marked, and the accessible texts say "stale". The first measurement of
// the next live mode makes all of it current again.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "live_line.h"
#include "platform/graph/cursor_graph.h"
#include "platform/graph/strip_chart.h"
#include "platform/ui/numeric_readout.h"
#include "platform/ui/refreshing_ring.h"
#include "program_fixture.h"
#include "sim/faults.h"

namespace tarnov::testing {
namespace {

QString AccessibleText(QWidget* widget, QAccessible::Text text)
{
    return QAccessible::queryAccessibleInterface(widget)->text(text);
}

// Fully saturated red: the bar graph's edge bars and a red band colour.
bool ShowsBrightRed(QWidget* widget)
{
    const QImage picture = widget->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000)
                return true;
    return false;
}

struct Cause {
    const char* name;
    // Makes the sensor unheard during the live mode's measurements; the live mode ends.
    std::function<void(SimulatedSensor&)> silence;
};

sim::Faults SilentMeasurements()
{
    sim::Faults f;
    f.commands = {cmd::Measurement};
    f.silentAfter = 0;
    return f;
}

const Cause kCauses[] = {
    {"port_lost", [](SimulatedSensor& s) { s.server().Vanish(); }},
    {"time_out", [](SimulatedSensor& s) { s.server().SetFaults(SilentMeasurements()); }},
};

struct Case {
    Cause cause;
    Live live;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.cause.name << (c.live == Live::Run ? "_run" : "_video"); }

class StaleDisplay : public ProgramTest, public ::testing::WithParamInterface<Case> {
protected:
    StaleDisplay() { replyLimit = 0.3; }  // how long a wait lasts changes nothing here

    std::vector<platform::NumericReadout*> Readouts()
    {
        auto& m = p().main();
        return {m.NUMMvalueReadout, m.NUMUmValueReadout, m.NUMLedgeReadout, m.NUMRedgeReadout,
                m.NUMMvalueReadout2, m.NUMTolReadout, m.NUMAnaMaxReadout, m.NUMAnaMinReadout};
    }

    // The graph the live mode draws besides the bar graph.
    platform::QueuedPlot& LiveGraph()
    {
        if (GetParam().live == Live::Run)
            return *p().main().STRIPRaw;
        return *p().main().GRAPHVideo;
    }

    QAbstractButton* LiveButton()
    {
        return GetParam().live == Live::Run ? p().main().BTNRun : p().main().BTNVideo;
    }

    void ExpectCurrent(const QString& ownDescription)
    {
        for (auto* r : Readouts()) {
            SCOPED_TRACE(r->objectName().toStdString());
            EXPECT_FALSE(r->isStale());
            EXPECT_FALSE(AccessibleText(r, QAccessible::Description).contains("Stale"));
        }
        auto& umValue = *p().main().NUMUmValueReadout;
        EXPECT_EQ(AccessibleText(&umValue, QAccessible::Description), ownDescription) << "its own again";
        EXPECT_NE(umValue.background(), QPalette().color(QPalette::Base)) << "the band judges it again";
        for (platform::QueuedPlot* graph : {static_cast<platform::QueuedPlot*>(p().main().GRAPHBar), &LiveGraph()}) {
            SCOPED_TRACE(graph->objectName().toStdString());
            EXPECT_FALSE(graph->isStale());
            EXPECT_FALSE(AccessibleText(graph, QAccessible::Description).contains("Stale"));
        }
    }

    // Runs the live mode until the sensor has answered `count` measurements,
    // then runs then() from inside it.
    void RunUntil(SimulatedSensor& sensor, int count, std::function<void()> then)
    {
        WhenReady([&sensor, count] { return MeasurementsOf(sensor) >= count; }, std::move(then), p().panel.get());
        Click(LiveButton());  // returns when the live mode has ended
    }

    void ExpectStale(const std::vector<QString>& lastTexts)
    {
        const QColor grey = QPalette().color(QPalette::Disabled, QPalette::Text);
        const auto readouts = Readouts();
        for (std::size_t i = 0; i < readouts.size(); ++i) {
            platform::NumericReadout* r = readouts[i];
            SCOPED_TRACE(r->objectName().toStdString());
            EXPECT_TRUE(r->isStale());
            EXPECT_EQ(r->text(), lastTexts[i]) << "the last value stays, whole";
            EXPECT_EQ(r->palette().color(QPalette::Text), grey);
            EXPECT_TRUE(AccessibleText(r, QAccessible::Description).contains("Stale"))
                << AccessibleText(r, QAccessible::Description).toStdString();
            EXPECT_FALSE(AccessibleText(r, QAccessible::Name).contains("Stale")) << "the name stays the label's";
        }
        EXPECT_EQ(p().main().NUMUmValueReadout->background(), QPalette().color(QPalette::Base))
            << "neither red nor green judges a stale size";
        for (platform::QueuedPlot* graph : {static_cast<platform::QueuedPlot*>(p().main().GRAPHBar), &LiveGraph()}) {
            SCOPED_TRACE(graph->objectName().toStdString());
            EXPECT_TRUE(graph->isStale());
            EXPECT_TRUE(AccessibleText(graph, QAccessible::Description).startsWith("Stale"))
                << AccessibleText(graph, QAccessible::Description).toStdString();
        }
        EXPECT_FALSE(ShowsBrightRed(p().main().GRAPHBar)) << "the edge bars are washed pale";
    }
};

TEST_P(StaleDisplay, AfterTheSensorIsLostEverythingSaysStaleAndTheFirstReplyMakesItCurrent)
{
    const Case& c = GetParam();
    const sim::SensorConfig board = Board(c.live == Live::Run ? 100 : 2);
    auto first = std::make_unique<SimulatedSensor>(board);
    SimulatedSensor second(board);
    Start({first->device(), second.device()});
    auto& m = p().main();
    const QString ownDescription = AccessibleText(m.NUMUmValueReadout, QAccessible::Description);

    bool redBefore = false;
    RunUntil(*first, 3, [&] {
        redBefore = ShowsBrightRed(m.GRAPHBar);
        c.cause.silence(*first);
    });
    EXPECT_TRUE(redBefore) << "the live edge bars are bright red";
    ASSERT_EQ(p().stop_flag, 1);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m.NUMMvalueReadout->isStale(); }));
    std::vector<QString> lastTexts;
    for (auto* r : Readouts())
        lastTexts.push_back(r->text());
    ExpectStale(lastTexts);
    EXPECT_FALSE(m.GRAPHBar->staleText().isEmpty());

    SimulatedSensor* sensor = first.get();
    if (c.cause.name == std::string("port_lost")) {
        first.reset();
        m.DropDCom->setCurrentIndex(m.DropDCom->findData(2));
        emit m.DropDCom->activated(m.DropDCom->currentIndex());
        sensor = &second;
        ASSERT_EQ(sensor->commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    } else {
        sensor->server().SetFaults({});
    }
    EXPECT_TRUE(m.NUMMvalueReadout->isStale()) << "the set-up measured nothing";
    EXPECT_TRUE(m.GRAPHBar->isStale());

    // Checked from inside the live mode, at the first measurement it shows.
    bool checked = false;
    WhenReady([&] { return !m.NUMMvalueReadout->isStale(); },
              [&] {
                  checked = true;
                  ExpectCurrent(ownDescription);
                  p().stop_flag = 1;
              },
              p().panel.get());
    Click(LiveButton());
    EXPECT_TRUE(checked);
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (const Cause& cause : kCauses)
        for (const Live live : {Live::Run, Live::Video})
            cases.push_back({cause, live});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, StaleDisplay, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
});

class StaleDisplayAtStart : public ProgramTest {
protected:
    StaleDisplayAtStart() { replyLimit = 0.3; }
};

// Before any measurement nothing can have gone stale: the time-out of a
// silent port's line check leaves no mark on graphs that show no sensor yet.
TEST_F(StaleDisplayAtStart, ASilentPortMarksNoGraph)
{
    SilentPty nobody;
    Start({nobody.device()});
    auto& m = p().main();
    ASSERT_EQ(m.LEDLink->text(), "No answer");
    for (platform::QueuedPlot* graph : {static_cast<platform::QueuedPlot*>(m.GRAPHBar),
                                        static_cast<platform::QueuedPlot*>(m.STRIPRaw),
                                        static_cast<platform::QueuedPlot*>(m.GRAPHVideo)}) {
        EXPECT_FALSE(graph->isStale()) << graph->objectName().toStdString();
        EXPECT_FALSE(AccessibleText(graph, QAccessible::Description).contains("Stale"));
    }
    EXPECT_EQ(m.NUMMvalueReadout->text(), QString::fromUtf8("\u2014"));
}

}  // namespace
}  // namespace tarnov::testing
