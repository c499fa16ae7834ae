// SPDX-License-Identifier: GPL-3.0-or-later
// The live modes' view over the two panels: which graph shows, which
// buttons are dimmed, and the drawings of each measurement.
#pragma once

#include "display/live_context.h"
#include "display/live_descriptions.h"

namespace tarnov {

struct Program;

class PanelsLiveView : public LiveView {
public:
    explicit PanelsLiveView(Program& p);

    void Enter(LiveMode mode) override;
    void Leave() override;
    void AllowStart() override;
    void ShowMeasurement() override;
    void ShowVideoCycle() override;

private:
    Program& p_;
    LiveDescriptions descriptions_;
};

}  // namespace tarnov
