// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/faults.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "model/frame.h"

namespace tarnov::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

void FillWithGarbage(Bytes& answer, std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 0xFF);
    for (std::uint8_t& b : answer)
        b = static_cast<std::uint8_t>(byte(rng));
}

// Only reply frames carry a sync word and an echo; the firmware text and the
// data blocks are bare bytes.
bool IsFrame(const Bytes& answer) { return answer.size() == static_cast<std::size_t>(kFrameSize); }

void ChangeLength(Bytes& answer, Faults::Length length)
{
    switch (length) {
    case Faults::Length::Whole: break;
    case Faults::Length::Short:  // keeps a byte at least: short, not silent
        answer.resize(std::max(answer.size(), kShortBy + 1) - kShortBy);
        break;
    case Faults::Length::Long: {
        // The answer begun again: a receiver that hunts for sync words sees a
        // second frame start. Distort never gets here with an empty answer.
        const std::size_t size = answer.size();
        for (std::size_t i = 0; i < kLongBy; ++i)
            answer.push_back(answer[i % size]);
        break;
    }
    }
}

}  // namespace

bool Faults::Touches(std::uint16_t command) const
{
    return commands.empty() || std::find(commands.begin(), commands.end(), command) != commands.end();
}

void FaultState::Set(Faults faults)
{
    faults_ = std::move(faults);
    atSet_ = sinceStart_;
}

int FaultState::Touched(const Tally& tally) const
{
    return std::accumulate(tally.begin(), tally.end(), 0, [this](int sum, const auto& entry) {
        return faults_.Touches(entry.first) ? sum + entry.second : sum;
    });
}

Fate FaultState::Take(std::uint16_t command)
{
    const bool touched = faults_.Touches(command);
    const int index = Touched(sinceStart_) - (faults_.countFrom == Faults::CountFrom::Set ? Touched(atSet_) : 0);
    ++sinceStart_[command];
    lastIndex_ = touched ? index : -1;
    if (!touched)
        return Fate::Answer;
    if (faults_.vanishAfter && index >= *faults_.vanishAfter)
        return Fate::Vanish;
    if (faults_.silentAfter && index >= *faults_.silentAfter)
        return Fate::Silence;
    return Fate::Answer;
}

bool FaultState::GarblesLast() const
{
    return faults_.garbageEvery && lastIndex_ >= 0 && (lastIndex_ + 1) % *faults_.garbageEvery == 0;
}

Bytes Distort(const Faults& faults, Bytes answer, std::mt19937& rng)
{
    if (answer.empty())
        return answer;
    if (faults.garbage)
        FillWithGarbage(answer, rng);
    if (faults.wrongSync && IsFrame(answer))
        std::swap(answer[0], answer[1]);
    if (faults.wrongEcho && IsFrame(answer))
        answer[3] = static_cast<std::uint8_t>(~answer[3]);
    ChangeLength(answer, faults.length);
    return answer;
}

}  // namespace tarnov::sim
