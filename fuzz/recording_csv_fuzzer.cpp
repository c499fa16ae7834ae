// SPDX-License-Identifier: GPL-3.0-or-later
// The recording reader with a file of any bytes, fed in two pieces split
// where the input says: it refuses the file naming a line, or gives rows
// numbered from 1 in order; and the split changes nothing.
#include <string>
#include <string_view>
#include <vector>

#include "files/recording_csv.h"
#include "fuzz/fuzz_input.h"

namespace {

struct Read {
    bool accepted = false;
    std::string error;
    std::string note;
    std::vector<std::uint64_t> seqs;
    std::vector<std::uint16_t> mvalues;
};

Read Parse(std::string_view text, std::size_t split)
{
    tarnov::RecordingParser parser;
    Read read;
    const auto take = [&read](const tarnov::RecordedRow& row) {
        read.seqs.push_back(row.seq);
        read.mvalues.push_back(row.values.Mvalue);
    };
    read.accepted = parser.Feed(text.substr(0, split), take) && parser.Feed(text.substr(split), take) && parser.Finish();
    read.error = parser.error();
    read.note = parser.note();
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tarnov::fuzz::Require;
    tarnov::fuzz::FuzzInput input(data, size);
    const std::size_t split = input.Word();
    const std::span<const std::uint8_t> rest = input.Take(size);
    const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
    const Read whole = Parse(text, text.size());
    const Read pieces = Parse(text, std::min(split, text.size()));
    Require(whole.accepted == whole.error.empty(), "refused exactly when there is a reason");
    Require(whole.accepted || whole.error.starts_with("line "), "a refusal names its line");
    for (std::size_t i = 0; i < whole.seqs.size(); ++i)
        Require(whole.seqs[i] == i + 1, "rows are numbered from 1 in order");
    Require(pieces.accepted == whole.accepted && pieces.error == whole.error && pieces.note == whole.note &&
                pieces.seqs == whole.seqs && pieces.mvalues == whole.mvalues,
            "the pieces the bytes come in change nothing");
    return 0;
}
