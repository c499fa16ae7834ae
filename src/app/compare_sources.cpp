// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/compare_sources.h"

#include "app/file_transfer.h"
#include "app/panel_mapping.h"
#include "app/program.h"
#include "link/exchanges.h"

namespace tarnov {
namespace {

// As the status line names the source, Windows-1252.
std::string SourceName(CompareSource source, const std::string& path)
{
    switch (source) {
    case CompareSource::Panels: return "the panels";
    case CompareSource::SensorRam: return "sensor RAM";
    case CompareSource::SensorEeprom: return "sensor EEPROM";
    // Leaves the switch for the return below, the only one that uses the path.
    case CompareSource::ParameterFile: break;
    }
    return "file " + QuotedFileName(path);
}

}  // namespace

SourceRead ReadPanelsSet(const Program& p)
{
    // Built from what the panels hold, not from p.params.
    return {CopyVarsToPP(PanelParameterSet(p), p.sensor.softversion), "Read from the panels"};
}

SourceRead ReadSensorSet(Program& p, int target)
{
    // The request carries a packet made from p.params, and the reply arrives in p.link.pp. That is
    // used only after an answer; without one the side gets the status text alone.
    const bool answered = RequestParameterSet(p.link, target, CopyVarsToPP(p.params, p.sensor.softversion));
    ShowStatus(p.link);
    if (!answered)
        return {std::nullopt, p.link.szStatus};
    return {p.link.pp, p.link.szStatus};
}

SourceRead ReadFileSet(const std::string& path)
{
    ParameterFileLoad load = LoadParameterFile(path);
    return {load.packet, std::move(load.message)};
}

void CopyToPanels(Program& p, const Packet& packet, CompareSource source, const std::string& path)
{
    // Must come before SetPanelValues, which is given only the program and so can see the packet's
    // values only through p.params.
    CopyPPtoVars(packet, p.params);
    SetPanelValues(p);
    ShowStatus(p.link, "Parameter set of " + SourceName(source, path) + " copied to the panels");
}

}  // namespace tarnov
