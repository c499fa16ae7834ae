// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/sequence_accounting.h"

#include <algorithm>

namespace tarnov {
namespace {

// Far more measurements a second than any publisher makes (a paced line
// carries 27, a pty without pacing a few thousand), and a step any
// publisher may make at once (the oldest of its queue dropped in an outage).
constexpr double kMostPerSecond = 10000.0;
constexpr double kSteadyStep = 1000.0;

// How far below a sequence's last a redelivery may be: QoS 1 brings again
// only what was not yet acknowledged, a few dozen messages at the most.
constexpr std::uint64_t kRedeliveryWindow = 1000;

// A sensor keeps this many sequences, the least recently continued going
// first: a flood of forged numbers cannot grow the memory.
constexpr std::size_t kMostSequences = 8;

bool Follows(std::uint64_t seq, std::uint64_t last, double elapsed)
{
    return seq > last && static_cast<double>(seq - last) <= kSteadyStep + kMostPerSecond * std::max(elapsed, 0.0);
}

}  // namespace

void SequenceAccounting::Started(const std::string& sensorId, const std::string& started)
{
    Publisher& publisher = publishers_[sensorId];
    if (publisher.started == started)
        return;
    publisher.started = started;
    publisher.sequences.clear();
}

SequenceAccounting::Outcome SequenceAccounting::Take(const std::string& sensorId, std::uint64_t seq, double seconds)
{
    Publisher& publisher = publishers_[sensorId];
    publisher.measured = true;
    std::vector<Sequence>& sequences = publisher.sequences;
    if (sequences.empty()) {
        sequences.push_back({seq, seconds});
        return {Verdict::First, 0, 0};
    }
    // The sequence seq goes on: the nearest below it that its rate allows.
    Sequence* next = nullptr;
    for (Sequence& s : sequences)
        if (Follows(seq, s.last, seconds - s.at) && (!next || s.last > next->last))
            next = &s;
    if (next) {
        const std::uint64_t skipped = seq - next->last - 1;
        *next = {seq, seconds};
        missing_ += skipped;
        return {Verdict::Next, skipped, 0};
    }
    // A 1 after more is a publisher begun again, which says so in no other way.
    const bool begunAgain = seq == 1;
    for (const Sequence& s : sequences)
        if (seq <= s.last && s.last - seq < kRedeliveryWindow && !(begunAgain && s.last > 1)) {
            ++redeliveries_;
            return {Verdict::Redelivery, 0, 0};
        }
    const auto earlier = [](const Sequence& a, const Sequence& b) { return a.at < b.at; };
    const std::uint64_t last = std::max_element(sequences.begin(), sequences.end(), earlier)->last;
    if (sequences.size() == kMostSequences)
        sequences.erase(std::min_element(sequences.begin(), sequences.end(), earlier));
    sequences.push_back({seq, seconds});
    ++newSequences_;
    return {Verdict::NewSequence, 0, last};
}

std::size_t SequenceAccounting::sensors() const
{
    return static_cast<std::size_t>(
        std::count_if(publishers_.begin(), publishers_.end(), [](const auto& entry) { return entry.second.measured; }));
}

}  // namespace tarnov
