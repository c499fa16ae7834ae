// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers from one run to the next, in QSettings at the
// platform's usual place: the port (by device path, and the adapter's serial
// number where it has one), the windows' geometry, whether the calibration
// panel was open, the strip chart's zoom, the nominal sizes of the
// calibration objects, whether a returning adapter reconnects, and the
// publishing settings (the credentials file's path, never a password). The
// parameter file dialogs are not among them: they open in the program's
// directory every time.
#pragma once

#include <QSettings>

#include <memory>

#include "publish/publish_settings.h"

namespace tarnov {

struct Program;

// The program's settings.
std::unique_ptr<QSettings> ProgramSettings();

// Forgets everything remembered: the next start is a first start.
void ForgetRememberedState();

// The port to start on: the remembered one, shown in the port ring, when it
// is there now; otherwise port 1.
int TakeRememberedPort(Program& p);

// Sets the panels from what is remembered: call before PANEL is shown.
void RestoreRememberedState(Program& p);

// Shows POPUP when it was open at the last end: call once PANEL shows.
void RestoreRememberedPopup(Program& p);

// Where exports and recordings go: the folder of the last one, while it
// exists, else the home directory. Remembered at once, for every choice.
QString RememberedExportFolder();
void RememberExportFolder(const QString& folder);

// The publishing settings as the user last accepted them, and whether
// publishing was on; remembered at once, on every acceptance.
struct RememberedPublishing {
    PublishSettings settings;
    bool on = false;
};
RememberedPublishing RecallPublishing();
void RememberPublishing(const RememberedPublishing& publishing);

// Remembers the state of the panels now.
void RememberState(Program& p);

}  // namespace tarnov
