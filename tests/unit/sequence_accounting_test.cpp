// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "publish/sequence_accounting.h"

namespace tarnov {
namespace {

using Verdict = SequenceAccounting::Verdict;

// A measurement received (seq at seconds) and what it must be taken for;
// an empty `started` is a measurement, any other an info message before it.
struct Step {
    std::uint64_t seq;
    double seconds;
    Verdict verdict;
    // The gap this one step must report, not a running total; the total stands in Case.
    std::uint64_t missing = 0;
    std::string started = {};
};

// seqs from..to, 26 a second from `at` on, each the next without a gap.
std::vector<Step> InOrder(std::uint64_t from, std::uint64_t to, double at)
{
    std::vector<Step> steps;
    // Only seq 1 at time 0.0 is expected as First; a run that starts anywhere else is taken to
    // continue what came before. InOrder(1, 50, 0.0) ends at 49 / 26 = 1.88 s, so a step placed at
    // 2.0 comes after it.
    for (std::uint64_t seq = from; seq <= to; ++seq)
        steps.push_back({seq, at + static_cast<double>(seq - from) / 26.0, seq == 1 && at == 0.0 ? Verdict::First
                                                                                                 : Verdict::Next});
    return steps;
}

// Puts the parts one behind the other without sorting, so they have to be given in order of time.
std::vector<Step> Joined(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Case {
    const char* what;
    std::vector<Step> steps;
    // Totals expected after the last step of the case.
    std::uint64_t missing, redeliveries, newSequences;
};

TEST(SequenceAccounting, GapsRedeliveriesAndSequencesAStrangerStarts)
{
    // Twenty seqs 1000003 apart but only 10 ms from one to the next, far more than the rate
    // allows, so each one starts a sequence of its own.
    std::vector<Step> flood;
    for (std::uint64_t i = 1; i <= 20; ++i)
        flood.push_back({i * 1000003, 0.5 + static_cast<double>(i) / 100, Verdict::NewSequence});
    // After one forged seq the real sequence goes on as Next with nothing missing, so an earlier
    // sequence is still remembered. The same explains seq 4 after a restart at 1 and 2: it follows
    // the old 3. After the flood the old sequence is no longer known, and seq 11 makes the 21st
    // new one. From 10 to 5010 in a second passes as a gap of 4999, while 25001 further in the
    // next second does not.
    const Case cases[] = {
        {"a late watch: a gap, a redelivery",
         {{3, 0.0, Verdict::First}, {4, 0.1, Verdict::Next}, {4, 0.2, Verdict::Redelivery}, {7, 0.3, Verdict::Next, 2}},
         2, 1, 0},
        {"one forged seq of 10^15 on a live sensor's topic",
         Joined({InOrder(1, 50, 0.0), {{1000000000000000, 2.0, Verdict::NewSequence}}, InOrder(51, 150, 2.0)}), 0, 0, 1},
        {"a forged seq far below the real ones",
         Joined({InOrder(1, 60, 0.0), {{5, 3.0, Verdict::Redelivery}, {1, 3.0, Verdict::NewSequence}}, InOrder(61, 70, 3.0)}), 0,
         1, 1},
        {"a gap the rate allows after an outage, and a jump it does not",
         {{10, 0.0, Verdict::First}, {5010, 1.0, Verdict::Next, 4999}, {30011, 2.0, Verdict::NewSequence}},
         4999, 0, 1},
        {"a publisher begun again without an info message",
         Joined({InOrder(1, 3, 0.0), {{1, 1.0, Verdict::NewSequence}, {2, 1.1, Verdict::Next}, {4, 1.2, Verdict::Next}}}),
         0, 0, 1},
        {"a new start in the info message begins anew; the same start again changes nothing",
         {{1, 0.0, Verdict::First, 0, "T1"}, {2, 0.1, Verdict::Next, 0, "T1"}, {1, 1.0, Verdict::First, 0, "T2"},
          {3, 1.1, Verdict::Next, 1, "T2"}},
         1, 0, 0},
        {"a flood of forged seqs leaves nothing absurd missing",
         Joined({InOrder(1, 10, 0.0), flood, {{11, 1.0, Verdict::NewSequence}}, InOrder(12, 20, 1.1)}), 0, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh object for each case, as sequences and totals build up over its steps.
        SequenceAccounting seqs;
        for (const Step& step : c.steps) {
            // The start is announced before the measurement it belongs to, and again with each
            // step; only a changed text, T1 to T2, begins anew.
            if (!step.started.empty())
                seqs.Started("s1", step.started);
            const SequenceAccounting::Outcome outcome = seqs.Take("s1", step.seq, step.seconds);
            EXPECT_EQ(outcome.verdict, step.verdict) << "seq " << step.seq;
            EXPECT_EQ(outcome.missing, step.missing) << "seq " << step.seq;
        }
        EXPECT_EQ(seqs.missing(), c.missing);
        EXPECT_EQ(seqs.redeliveries(), c.redeliveries);
        EXPECT_EQ(seqs.newSequences(), c.newSequences);
    }
}

TEST(SequenceAccounting, EachSensorHasItsOwnSequences)
{
    SequenceAccounting seqs;
    seqs.Started("quiet", "T1");
    EXPECT_EQ(seqs.Take("a", 5, 0.0).verdict, Verdict::First);
    EXPECT_EQ(seqs.Take("b", 900, 0.0).verdict, Verdict::First);
    EXPECT_EQ(seqs.Take("a", 6, 0.1).verdict, Verdict::Next);
    // From 900 to 902 one seq is missing, although sensor a was heard in between; its seqs 5 and 6
    // play no part in this.
    EXPECT_EQ(seqs.Take("b", 902, 0.1).missing, 1u);
    EXPECT_EQ(seqs.sensors(), 2u) << "a sensor that sent no measurement is not counted";
}

}  // namespace
}  // namespace tarnov
