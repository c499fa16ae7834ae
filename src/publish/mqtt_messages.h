// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON payloads a publisher sends and a subscriber reads, and the CSV
// lines `tarnovctl watch` prints. Qt Core's JSON; no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/measurement_csv.h"
#include "model/measurement_values.h"
#include "model/wall_time.h"

namespace tarnov {

// One measurement reply as published: seq counts the replies of one
// publisher from 1, so a gap is a message dropped and a repeat a redelivery.
struct PublishedMeasurement {
    std::uint64_t seq = 0;
    std::string time;  // ISO 8601 with milliseconds and UTC offset
    MeasurementValues values;  // the fields published; the others stay 0
};

// {"seq":1,"time":"…","Ledge":…,"Redge":…,"Mvalue":…,"umValue":…,"tVal":…,
// "tol":…,"edcnt":…,"anaMax":…,"anaMin":…}, compact, in that order.
std::string MeasurementMessage(std::uint64_t seq, const WallTime& at, const MeasurementValues& m);

// The message's fields; nullopt when it is not such a message (no JSON
// object, a field missing, not a whole number or out of the field's range,
// a time that is not ISO 8601).
std::optional<PublishedMeasurement> ParseMeasurementMessage(const std::string& payload);

// The retained description of a publishing sensor: its id, sensor type,
// firmware text, port, parameter set (name: value), program and the start.
std::string InfoMessage(const std::string& sensorId, const ExportDescription& description);

// The `started` of an info message: when its publisher began; nullopt when
// the payload is no info message.
std::optional<std::string> ParseInfoStarted(const std::string& payload);

// "sensor_id,seq,time_iso8601,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,anaMin_px\n"
std::string WatchCsvHeader();

// One line of the header's columns, for a terminal as much as for a file.
// The sensor id comes from a topic: it is made safe for a terminal, and
// quoted as CSV quotes a field when it holds ',' or '"'.
std::string WatchCsvLine(const std::string& sensorId, const PublishedMeasurement& message);

}  // namespace tarnov
