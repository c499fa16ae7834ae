// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recording_csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnov {
namespace {

// Opens the refusals about the file's form. A bad row is refused without it, because the header
// has by then been accepted.
constexpr const char* kForeign = "not a recording of this program: ";
// More '#' lines than the writer writes (eight), by far.
constexpr std::size_t kMostMetadataLines = 100;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The longest piece of a field quoted in a refusal.
constexpr std::size_t kQuotedField = 40;

// The columns a row's values come from; the first six must be there (the
// statistics count umValue too: a file without it would give it as 0 µm),
// the others are taken where the file has them. A column of another name
// (one a later version may add) is passed over.
enum Column { TimeIso, TimeS, Mvalue, TVal, Tol, UmValue, Ledge, Redge, Edcnt, AnaMax, AnaMin, kColumnCount };
// Counts the enumerators from TimeIso to UmValue, so a new optional column belongs after them in
// the enum.
constexpr int kNeededColumns = 6;
// Indexed by Column, so the names must keep the order of the enum.
constexpr std::array<const char*, kColumnCount> kColumnNames{
    "time_iso8601", "time_s",   "Mvalue_px", "tVal_px", "tol_px",   "umValue_um",
    "Ledge_px",     "Redge_px", "edcnt",     "anaMax_px", "anaMin_px"};

// Gives one field more than there are commas: "a,,b" has three, the middle one empty, and an empty
// line has one. A quote is an ordinary character here. The views point into line and are valid no
// longer than its text.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t from = 0;;) {
        const std::size_t comma = line.find(',', from);
        fields.push_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos)
            return fields;
        from = comma + 1;
    }
}

std::string Quoted(std::string_view field)
{
    return "'" + std::string(field.substr(0, kQuotedField)) + (field.size() > kQuotedField ? "…'" : "'");
}

// Parses into a long long first, so that "65536" for a 16-bit value is refused instead of wrapping
// to 0. The check of end refuses trailing text: "12.5" stops at the point. An empty field fails as
// well, and on failure value is left alone.
template <typename Number>
bool Whole(std::string_view field, Number& value)
{
    long long number = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
    if (error != std::errc() || end != field.data() + field.size() || number < std::numeric_limits<Number>::min() ||
        number > std::numeric_limits<Number>::max())
        return false;
    value = static_cast<Number>(number);
    return true;
}

// No argument tells the type, so the caller names it. It must be the one Whole was tried with, as
// it supplies the range in the text: 0 to 65535 for std::uint16_t.
template <typename Number>
std::string NotWhole(const char* column, std::string_view field)
{
    return std::string(column) + " is not a whole number from " + std::to_string(std::numeric_limits<Number>::min()) +
           " to " + std::to_string(std::numeric_limits<Number>::max()) + ": " + Quoted(field);
}

// One field into its value of row; "" when it fits, else why not.
std::string TakeField(int column, std::string_view field, RecordedRow& row)
{
    const char* name = kColumnNames[static_cast<std::size_t>(column)];
    MeasurementValues& m = row.values;
    switch (column) {
    case TimeIso:
        if (const auto time = ParseIso8601(field)) {
            row.time = *time;
            return {};
        }
        return std::string(name) + " is not an ISO 8601 time: " + Quoted(field);
    case TimeS: {
        // from_chars also accepts "inf" and "nan", which the isfinite test refuses.
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), row.seconds);
        if (error == std::errc() && end == field.data() + field.size() && std::isfinite(row.seconds))
            return {};
        return std::string(name) + " is not a number of seconds: " + Quoted(field);
    }
    case UmValue:
        return Whole(field, m.umValue) ? std::string() : NotWhole<std::int32_t>(name, field);
    default:
        break;
    }
    // Indexed by Column like the names. The null entries are the columns the switch has already
    // returned for. A new column that is not a 16-bit word needs its own case above, or the null
    // pointer would be dereferenced.
    std::uint16_t* const words[kColumnCount] = {nullptr,  nullptr,  &m.Mvalue, &m.tVal,   &m.tol,  nullptr,
                                                &m.Ledge, &m.Redge, &m.edcnt,  &m.anaMax, &m.anaMin};
    return Whole(field, *words[column]) ? std::string() : NotWhole<std::uint16_t>(name, field);
}

}  // namespace

// Takes the file in pieces cut anywhere; an unfinished line waits in pending_ for the next piece.
// "12,3" followed by "4\n5" gives the line "12,34" and keeps "5". Rows go to taken as they are
// read, so a caller may already hold some when a later line is refused.
bool RecordingParser::Feed(std::string_view bytes, const RowTaken& taken)
{
    while (error_.empty() && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            pending_.append(bytes);
            // Keeps input without line ends from growing pending_ without limit. The line is not
            // counted yet, hence line_ + 1.
            if (pending_.size() > kLongestLine)
                return refuse(line_ + 1, std::string(kForeign) + "a line longer than " + std::to_string(kLongestLine) +
                                             " bytes");
            return true;
        }
        if (pending_.empty()) {
            // The result is not needed here: a refusal sets error_, which ends the loop.
            takeLine(bytes.substr(0, end), taken);
        } else {
            pending_.append(bytes.substr(0, end));
            // takeLine works on a view of pending_, so the buffer may be cleared only afterwards.
            takeLine(pending_, taken);
            pending_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
    return error_.empty();
}

// To be called once after the last Feed, for what only the end of the file can tell: an empty
// file, a last line without its line end, or a missing header.
bool RecordingParser::Finish()
{
    if (!error_.empty())
        return false;
    if (line_ == 0 && pending_.empty())
        return refuse(1, std::string(kForeign) + "the file is empty");
    // An unfinished row is dropped even if it looks complete, because a last number cut from
    // "1234" to "123" could not be told from a whole one. This is a note and not an error, so the
    // rows before it stay good.
    if (!pending_.empty() && part_ == Part::Data) {
        note_ = "line " + std::to_string(line_ + 1) +
                ": cut off before its end (the recording stopped while it was written): left out";
        pending_.clear();
    }
    // Only metadata or the header can be left here, so no row callback is needed. A header without
    // a line end is accepted and gives a recording with no rows. exchange empties pending_, while
    // the string it returns lives until takeLine is done.
    if (!pending_.empty() && !takeLine(std::exchange(pending_, {}), {}))
        return false;
    if (part_ == Part::Metadata)
        return refuse(line_, std::string(kForeign) + "it ends before the line of column names");
    return true;
}

bool RecordingParser::takeLine(std::string_view line, const RowTaken& taken)
{
    // Counted before anything is checked, so that a refusal names this line.
    ++line_;
    if (line_ == 1 && line.starts_with(kUtf8Bom))  // as Notepad and Excel save UTF-8
        line.remove_prefix(kUtf8Bom.size());
    if (line.ends_with('\r'))  // CR LF, as a Windows editor saves it
        line.remove_suffix(1);
    // takeHeader moves part_ on to Data, so the line after the column names is the first to go to
    // takeRow.
    return part_ == Part::Metadata ? takeMetadata(line) : takeRow(line, taken);
}

bool RecordingParser::takeMetadata(std::string_view line)
{
    if (line_ == 1 && !line.starts_with("# "))
        return refuse(1, std::string(kForeign) + "no '# ' metadata block");
    if (!line.starts_with('#'))
        return takeHeader(line);
    if (metadata_.size() >= kMostMetadataLines)
        return refuse(line_, std::string(kForeign) + "more than " + std::to_string(kMostMetadataLines) + " '#' lines");
    line.remove_prefix(line.starts_with("# ") ? 2 : 1);
    const std::size_t colon = line.find(": ");
    // The title is stored whole even if it contains ": ". Other lines are split at the first ": ",
    // so a value may contain another one, and a line without any is kept under an empty key.
    if (line_ == 1 || colon == std::string_view::npos) {
        metadata_.emplace_back(line_ == 1 ? "title" : "", std::string(line));
        return true;
    }
    const std::string key(line.substr(0, colon));
    unitsSeen_ = unitsSeen_ || key == "units";
    metadata_.emplace_back(key, std::string(line.substr(colon + 2)));
    return true;
}

// Fills columns_ with one entry per name in the header, by which takeRow assigns fields by
// position. "time_iso8601,note,time_s" gives 0, -1, 1, where -1 means that the field is passed
// over.
bool RecordingParser::takeHeader(std::string_view line)
{
    if (!unitsSeen_)
        return refuse(line_, std::string(kForeign) + "no '# units:' line before the column names");
    std::array<bool, kColumnCount> found{};
    for (const std::string_view name : Fields(line)) {
        int column = -1;
        // A name that appears a second time finds its column already taken and stays at -1, so the
        // first one supplies the values.
        for (int c = 0; c < kColumnCount; ++c)
            if (name == kColumnNames[static_cast<std::size_t>(c)] && !found[static_cast<std::size_t>(c)])
                column = c;
        if (column >= 0)
            found[static_cast<std::size_t>(column)] = true;
        columns_.push_back(column);
    }
    for (int c = 0; c < kNeededColumns; ++c)
        if (!found[static_cast<std::size_t>(c)])
            return refuse(line_, std::string(kForeign) + "no column " + kColumnNames[static_cast<std::size_t>(c)] +
                                     " among the column names");
    // Set only once the needed columns are all there, so takeRow can rely on them.
    part_ = Part::Data;
    return true;
}

bool RecordingParser::takeRow(std::string_view line, const RowTaken& taken)
{
    if (line.empty())  // an editor's blank line at the end holds no measurement
        return true;
    const std::vector<std::string_view> fields = Fields(line);
    // Fields are matched to columns by position, so one too many or too few could shift values
    // into the wrong column. The check also keeps the index into columns_ in range.
    if (fields.size() != columns_.size())
        return refuse(line_, std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
                                 ", the header has " + std::to_string(columns_.size()));
    RecordedRow row;
    // Numbers the accepted rows from 1. rows_ grows only after all fields fit, so blank lines and
    // a refused row use up no number.
    row.seq = rows_ + 1;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (columns_[i] >= 0)
            if (const std::string why = TakeField(columns_[i], fields[i], row); !why.empty())
                return refuse(line_, why);
    ++rows_;
    if (taken)
        taken(row);
    return true;
}

// Keeps the first reason if called again, and returns false so that callers can refuse and leave
// in one statement.
bool RecordingParser::refuse(std::int64_t line, const std::string& why)
{
    if (error_.empty())
        error_ = "line " + std::to_string(line) + ": " + why;
    return false;
}

}  // namespace tarnov
