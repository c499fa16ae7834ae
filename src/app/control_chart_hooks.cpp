// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control_chart_hooks.h"

#include <QUrl>

#include <cmath>

#include "app/program.h"
#include "app/program_publishing.h"
#include "app/remembered_state.h"
#include "app/status_line.h"
#include "platform/io/lasting_port_name.h"
#include "platform/io/wall_clock.h"

namespace tarnov {
namespace {

// The sensor is the one on the port in use, named as publishing names it:
// by the port's lasting name (an adapter's serial number, a by-id link), so
// that the limits come back tomorrow when the system numbers the port anew.
// It becomes one settings key (a '/' would open groups).
QString FixedLimitsKey(Program& p)
{
    const std::string port = p.publishing ? platform::LastingPortName(p.publishing->PortPath())
                                          : "port" + std::to_string(p.link.line.com());
    return QStringLiteral("controlChart/") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(port)));
}

std::optional<ControlLimits> RecallFixedLimits(Program& p)
{
    const auto settings = ProgramSettings();
    settings->beginGroup(FixedLimitsKey(p));
    bool centreRead = false;
    bool mrBarRead = false;
    const double centre = settings->value(QStringLiteral("centre")).toDouble(&centreRead);
    const double mrBar = settings->value(QStringLiteral("mrBar")).toDouble(&mrBarRead);
    // A settings file edited by hand may say nan or inf, which would judge nothing and break the alarms.
    if (!centreRead || !mrBarRead || !std::isfinite(centre) || !std::isfinite(mrBar) || !(mrBar > 0.0))
        return std::nullopt;
    return ControlLimits{centre, mrBar};
}

void RememberFixedLimits(Program& p, const std::optional<ControlLimits>& limits)
{
    const auto settings = ProgramSettings();
    const QString key = FixedLimitsKey(p);
    settings->remove(key);
    if (!limits)
        return;
    settings->beginGroup(key);
    settings->setValue(QStringLiteral("centre"), limits->centre);
    settings->setValue(QStringLiteral("mrBar"), limits->mrBar);
}

}  // namespace

ControlChartHooks ControlChartHooksOf(Program& p)
{
    ControlChartHooks hooks;
    hooks.report = [&p](const std::string& text) { ReportStatus(p, QString::fromStdString(text)); };
    hooks.alarm = [&p](const Violation& v) {
        if (p.publishing)
            p.publishing->PublishViolation(v);
    };
    hooks.state = [&p](const std::optional<RunRule>& open) {
        if (p.publishing)
            p.publishing->PublishProcessState(open);
    };
    hooks.recallFixedLimits = [&p] { return RecallFixedLimits(p); };
    hooks.rememberFixedLimits = [&p](const std::optional<ControlLimits>& limits) { RememberFixedLimits(p, limits); };
    hooks.clock = [] { return platform::WallClock(); };
    return hooks;
}

}  // namespace tarnov
