// SPDX-License-Identifier: GPL-3.0-or-later
// A measurement CSV of this program read back: the GUI's recording and
// `tarnovctl measure`'s file (measurement_csv writes both). Streaming: the
// bytes come in pieces of any size and each row is handed on as its line is
// complete, so a file of a whole day needs no more memory than one line.
// Anything that is not such a file is refused with the line that shows it.
// Pure: no Qt, no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/measurement_values.h"
#include "model/wall_time.h"

namespace tarnov {

struct RecordedRow {
    std::uint64_t seq = 0;  // the measurement's place in the file, from 1, as measure --rules numbers it
    WallTime time;          // when it was measured (time_iso8601)
    double seconds = 0.0;   // time_s
    MeasurementValues values;
};

class RecordingParser {
public:
    using RowTaken = std::function<void(const RecordedRow&)>;

    // Longer than any line the writer writes (the '#' line of the parameter
    // set is the longest, a few hundred bytes): a longer one is no such file,
    // and would otherwise have to be held whole.
    static constexpr std::size_t kLongestLine = 16 * 1024;

    // The next bytes of the file; every row they complete goes to taken. A
    // blank line among the rows is passed over.
    // False once the file is refused (error() says why).
    bool Feed(std::string_view bytes, const RowTaken& taken);

    // The file has ended. A last line without its line end was cut off as
    // it was written (the recording stopped by a power failure, a full disk
    // or a kill): it is left out and note() says so, and the rows before it
    // stand. False when the file ends before its column names.
    bool Finish();

    // "line 7: 3 fields, the header has 11"; "" while none.
    const std::string& error() const { return error_; }
    // What was read but left out; "" while nothing was.
    const std::string& note() const { return note_; }
    // The '#' lines as key and value ("program", "tarnovctl 2.4b"), the
    // first line's title under "title"; as written: text from outside, to
    // be made safe (DisplayableUtf8, TerminalText) wherever it is shown.
    const std::vector<std::pair<std::string, std::string>>& metadata() const { return metadata_; }
    std::uint64_t rows() const { return rows_; }

private:
    enum class Part { Metadata, Data };

    bool takeLine(std::string_view line, const RowTaken& taken);
    bool takeMetadata(std::string_view line);
    bool takeHeader(std::string_view line);
    bool takeRow(std::string_view line, const RowTaken& taken);
    bool refuse(std::int64_t line, const std::string& why);

    Part part_ = Part::Metadata;
    std::string pending_;  // the start of a line whose end has not come yet
    std::int64_t line_ = 0;
    bool unitsSeen_ = false;
    std::vector<int> columns_;  // per field of a row: which value it is (an index of the known columns, or -1)
    std::uint64_t rows_ = 0;
    std::vector<std::pair<std::string, std::string>> metadata_;
    std::string error_;
    std::string note_;
};

}  // namespace tarnov
