// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ring_items.h"

#include "platform/ui/ring.h"

namespace tarnov {

using platform::SetRingItems;
using platform::SetRingValue;

// Gives the main panel's rings their choices and starting values, and its two switches their
// texts. Each item pairs a number with the text shown for it. The items go in before SetRingValue
// selects among them, so new choices belong in the first half.
void FillPanelRings(Ui::MainPanel& m)
{
    SetRingItems(m.RINGEvalMode, {{0, "0 – left edge"},
                                  {1, "1 – right edge"},
                                  {2, "2 – width (both edges)"},
                                  {3, "3 – centre"},
                                  {4, "4 – centre, one band"}});
    // Several values share a description, such as 0, 1, 4 and 7, so the leading number is what
    // tells them apart.
    SetRingItems(m.RINGAnaMode, {{0, "0 – measured value"},
                                 {1, "1 – measured value"},
                                 {2, "2 – maximum"},
                                 {3, "3 – minimum"},
                                 {4, "4 – measured value"},
                                 {5, "5 – maximum"},
                                 {6, "6 – minimum"},
                                 {7, "7 – measured value"}});
    SetRingItems(m.RINGPolarity, {{0, "0 – negative"}, {1, "1 – positive"}});
    SetRingItems(m.RINGRs232Mode, {{0, "0 – mode 0"}, {1, "1 – mode 1"}});
    SetRingItems(m.DROPHardwareMode, {{0, "0 – mode 0"},
                                      {1, "1 – mode 1 (no tolerance)"},
                                      {2, "2 – mode 2"},
                                      {3, "3 – mode 3 (no tolerance)"}});
    SetRingItems(m.RINGTrigMode, {{0, "0 – mode 0"}, {1, "1 – mode 1"}, {2, "2 – mode 2"},
                                  {3, "3 – mode 3"}});

    // Selects by item value, not by position. Polarity 1 and the zeros for RINGAnaMode,
    // RINGRs232Mode and RINGTrigMode agree with the initial values in ParameterSet.
    SetRingValue(m.RINGEvalMode, 1);
    SetRingValue(m.RINGAnaMode, 0);
    SetRingValue(m.RINGPolarity, 1);
    SetRingValue(m.RINGRs232Mode, 0);
    SetRingValue(m.DROPHardwareMode, 0);
    SetRingValue(m.RINGTrigMode, 0);

    m.SWITCHOpMode->setStateTexts("HI-GAIN", "LO-GAIN");
    m.SWITCHZoom->setStateTexts(QObject::tr("Zoom"), QObject::tr("Full range"));
    // A starting position only: RestoreRememberedState replaces it when a zoom is stored.
    m.SWITCHZoom->setValue(0);
}

}  // namespace tarnov
