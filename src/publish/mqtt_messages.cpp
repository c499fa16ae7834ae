// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mqtt_messages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/terminal_text.h"

namespace tarnov {
namespace {

// The published fields beside seq and time, in the order of a message.
struct Field {
    const char* name;
    // Both bounds are inclusive; ParseMeasurementMessage refuses a value outside them, which is
    // what lets MeasurementOf narrow it without loss.
    std::int64_t lowest;
    std::int64_t highest;
};
constexpr std::int64_t kWord = std::numeric_limits<std::uint16_t>::max();
// The order here is the index order in ValuesOf and MeasurementOf: a field added, removed or moved
// must change in all three, and in WatchCsvHeader, or values land under the wrong name.
constexpr Field kFields[] = {
    {"Ledge", 0, kWord},
    {"Redge", 0, kWord},
    {"Mvalue", 0, kWord},
    {"umValue", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
    {"tVal", 0, kWord},
    {"tol", 0, kWord},
    {"edcnt", 0, kWord},
    {"anaMax", 0, kWord},
    {"anaMin", 0, kWord},
};

using FieldValues = std::array<std::int64_t, std::size(kFields)>;

FieldValues ValuesOf(const MeasurementValues& m)
{
    return {m.Ledge, m.Redge, m.Mvalue, m.umValue, m.tVal, m.tol, m.edcnt, m.anaMax, m.anaMin};
}

// The values have been checked against their fields' ranges.
MeasurementValues MeasurementOf(const FieldValues& v)
{
    const auto word = [&v](int i) { return static_cast<std::uint16_t>(v[static_cast<std::size_t>(i)]); };
    MeasurementValues m;
    m.Ledge = word(0);
    m.Redge = word(1);
    m.Mvalue = word(2);
    m.umValue = static_cast<std::int32_t>(v[3]);
    m.tVal = word(4);
    m.tol = word(5);
    m.edcnt = word(6);
    m.anaMax = word(7);
    m.anaMin = word(8);
    return m;
}

// A JSON number that is a whole number from lowest to highest (JSON numbers
// are doubles: exact for these ranges).
std::optional<std::int64_t> WholeNumber(const QJsonValue& value, std::int64_t lowest, std::int64_t highest)
{
    // A missing key gives an undefined value, which is no double and fails here too.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, which is undefined for a double that does not fit.
    // 12.5 fails as its floor is 12; 65536 fails for a word field, whose highest is 65535.
    if (std::floor(number) != number || number < static_cast<double>(lowest) || number > static_cast<double>(highest))
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

// CSV's own quoting, for a text that holds a separator, a quote or a line end.
std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // A quote inside is doubled and the whole is wrapped: a"b,c becomes "a""b,c".
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::string MeasurementMessage(std::uint64_t seq, const WallTime& at, const MeasurementValues& m)
{
    // Written by hand: QJsonObject orders its keys by name, and a reader
    // scanning the payload by eye expects seq and time first.
    std::string json = "{\"seq\":" + std::to_string(seq) + ",\"time\":\"" + Iso8601(at) + "\"";
    const FieldValues values = ValuesOf(m);
    // The names and numbers need no JSON escaping, so plain concatenation is enough.
    for (std::size_t i = 0; i < values.size(); ++i)
        json += ",\"" + std::string(kFields[i].name) + "\":" + std::to_string(values[i]);
    return json + "}";
}

std::optional<PublishedMeasurement> ParseMeasurementMessage(const std::string& payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(payload));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // seq is below 2^53, where a JSON number stays exact.
    const auto seq = WholeNumber(object.value("seq"), 1, std::int64_t{1} << 53);
    // toString gives an empty text for a time that is missing or not a string, so those cases are
    // left to IsIso8601 as well.
    const std::string time = object.value("time").toString().toStdString();
    if (!seq || !IsIso8601(time))
        return std::nullopt;
    PublishedMeasurement message;
    message.seq = static_cast<std::uint64_t>(*seq);
    message.time = time;
    FieldValues values{};
    // One missing or unfit field rejects the whole message, so no caller sees a half-filled
    // measurement. Further keys in the object are ignored.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto value = WholeNumber(object.value(kFields[i].name), kFields[i].lowest, kFields[i].highest);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    message.values = MeasurementOf(values);
    return message;
}

std::string InfoMessage(const std::string& sensorId, const ExportDescription& description)
{
    QJsonObject parameters;
    // A name that comes twice keeps its last value, as insert replaces.
    for (const auto& [name, value] : NamedParameterWords(description.parameters))
        parameters.insert(name, value);
    const QJsonObject info{
        {"sensor_id", QString::fromStdString(sensorId)},
        {"sensor_type", QString::fromStdString(description.sensorType)},
        {"firmware", QString::fromStdString(description.firmware)},
        {"port", QString::fromStdString(description.port)},
        {"parameters", parameters},
        {"program", QString::fromStdString(description.program)},
        {"started", QString::fromStdString(Iso8601(description.started))},
    };
    // Compact keeps it on one line. The keys come out sorted by name, so a reader must look them
    // up and not count on the order written above.
    return QJsonDocument(info).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<std::string> ParseInfoStarted(const std::string& payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(payload));
    // A payload that is no JSON object gives an empty object here, so started is undefined and the
    // isString test covers that case as well. The text itself is not checked to be a time.
    const QJsonValue started = document.object().value("started");
    if (!started.isString())
        return std::nullopt;
    return started.toString().toStdString();
}

std::string WatchCsvHeader()
{
    return "sensor_id,seq,time_iso8601,Ledge_px,Redge_px,Mvalue_px,umValue_um,tVal_px,tol_px,edcnt,anaMax_px,"
           "anaMin_px\n";
}

std::string WatchCsvLine(const std::string& sensorId, const PublishedMeasurement& message)
{
    // TerminalText comes first, so that the quoting is decided on the text that is printed.
    std::string line =
        CsvField(TerminalText(sensorId)) + "," + std::to_string(message.seq) + "," + CsvField(message.time);
    // The column order comes from ValuesOf and must stay the one WatchCsvHeader names.
    for (const std::int64_t value : ValuesOf(message.values))
        line += "," + std::to_string(value);
    return line + "\n";
}

}  // namespace tarnov
