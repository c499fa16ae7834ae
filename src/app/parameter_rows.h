// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the sensor parameter group, which stands in two columns (the
// numeric fields, then the modes) so that the panel fits a laptop screen.
#pragma once

class QWidget;

namespace Ui {
class MainPanel;
}

namespace tarnov {

// Shows or hides the row of field, label and all, in whichever column it stands.
void SetParameterRowVisible(Ui::MainPanel& ui, QWidget* field, bool visible);
bool IsParameterRowVisible(Ui::MainPanel& ui, QWidget* field);

}  // namespace tarnov
