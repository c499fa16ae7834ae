// SPDX-License-Identifier: GPL-3.0-or-later
// What the seq numbers of the measurements a subscriber receives tell:
// which message goes on its publisher's sequence (and how many were
// skipped, dropped by the publisher), which QoS 1 brought again, and which
// fits no sequence at all. Anybody who may publish under the prefix can send
// any seq, so a number is only taken for the next of a sequence when the
// publisher could have measured that many since: one forged seq of 10^15 is
// a sequence of its own, and the real messages after it go on theirs. A
// sensor's sequences belong to its publisher's start (its info message's
// `started`); a new start begins anew. Pure.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tarnov {

class SequenceAccounting {
public:
    enum class Verdict {
        First,        // the first of its sensor's start: nothing before it counts as missing
        Next,         // the next of a sequence, maybe after a gap
        Redelivery,   // seen before: QoS 1 brought it again
        NewSequence,  // fits no sequence: a publisher begun again, or a stranger's message
    };
    struct Outcome {
        Verdict verdict = Verdict::First;
        std::uint64_t missing = 0;  // Next: the numbers skipped before it
        std::uint64_t last = 0;     // NewSequence: the last seq of the sensor's latest sequence
    };

    // A publisher of sensorId began at started (its info message says so).
    void Started(const std::string& sensorId, const std::string& started);

    // The measurement seq of sensorId, received at seconds on a steady clock.
    Outcome Take(const std::string& sensorId, std::uint64_t seq, double seconds);

    std::size_t sensors() const;  // that sent a measurement
    std::uint64_t missing() const { return missing_; }
    std::uint64_t redeliveries() const { return redeliveries_; }
    std::uint64_t newSequences() const { return newSequences_; }

private:
    struct Sequence {
        std::uint64_t last;
        double at;  // when its last came
    };
    struct Publisher {
        std::string started;
        std::vector<Sequence> sequences;
        bool measured = false;
    };

    std::map<std::string, Publisher> publishers_;
    std::uint64_t missing_ = 0;
    std::uint64_t redeliveries_ = 0;
    std::uint64_t newSequences_ = 0;
};

}  // namespace tarnov
