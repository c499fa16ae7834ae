// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/link_indicator.h"
#include "app/live_view.h"
#include "app/program_publishing.h"

namespace tarnov {

Program::Program()
    : panel(std::make_unique<MainPanel>()), popup(std::make_unique<PopupPanel>()),
      liveView(std::make_unique<PanelsLiveView>(*this))
{
}

// The windows close while every part is still there: closing one moves the
// focus, and a field that loses it commits its edit through the callbacks.
Program::~Program()
{
    if (popup)
        popup->hide();
    if (panel)
        panel->hide();
}

}  // namespace tarnov
