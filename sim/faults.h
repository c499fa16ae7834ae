// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the simulated sensor can show on its line, for tests of how the
// program copes with a sensor or a cable that misbehaves. Pure: the pty
// server asks FaultState what to do with each request and has Distort
// change the answer; no I/O here.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace tarnov::sim {

struct Faults {
    // Where the request counts of silentAfter and vanishAfter begin.
    enum class CountFrom { Start, Set };
    // A short answer lacks its last kShortBy bytes (a frame: 30 bytes) but
    // keeps one at least; a long one ends with its first kLongBy bytes again
    // (a frame: 40 bytes).
    enum class Length { Whole, Short, Long };

    // The commands the faults touch; empty: every command. Requests of other
    // commands are answered as usual and not counted.
    std::vector<std::uint16_t> commands;

    CountFrom countFrom = CountFrom::Set;
    std::optional<int> silentAfter;  // answers this many requests, then no more
    std::optional<int> vanishAfter;  // answers this many; the next one pulls the adapter

    bool quietSend = false;  // SEND (1 and 3) is stored but never answered, as some sensors do
    bool garbage = false;    // random bytes of the answer's length
    std::optional<int> garbageEvery;  // the same for every n-th answer only, as a noisy line gives
    bool wrongSync = false;  // a frame's sync word with its two bytes swapped (0xAA00)
    bool wrongEcho = false;  // a frame's command echo with its low byte inverted
    Length length = Length::Whole;
    std::chrono::milliseconds splitGap{0};  // above 0: one byte at a time, this far apart

    bool Touches(std::uint16_t command) const;
};

inline constexpr std::size_t kShortBy = 6;
inline constexpr std::size_t kLongBy = 4;

// What becomes of one request.
enum class Fate { Answer, Silence, Vanish };

// The faults in force and the requests counted for them. Set() starts the
// count anew for Faults::CountFrom::Set; the count from the start goes on.
class FaultState {
public:
    void Set(Faults faults);
    const Faults& faults() const { return faults_; }

    // Counts the request and says what becomes of it. A silenced request
    // never reaches the sensor: a dead sensor stores nothing either.
    Fate Take(std::uint16_t command);

    // Whether the answer to the request just taken is one of garbageEvery's.
    bool GarblesLast() const;

private:
    using Tally = std::map<std::uint16_t, int>;  // requests by command
    int Touched(const Tally& tally) const;

    Faults faults_;
    Tally sinceStart_;
    Tally atSet_;
    int lastIndex_ = -1;  // of the request just taken among those the faults touch; -1: untouched
};

// The answer as the faults change it. Empty stays empty: silence has no
// length. Garbage comes from rng, so a seeded generator repeats it.
std::vector<std::uint8_t> Distort(const Faults& faults, std::vector<std::uint8_t> answer, std::mt19937& rng);

}  // namespace tarnov::sim
