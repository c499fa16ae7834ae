// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remembered_state.h"

#include <QDir>
#include <QFileInfo>

#include "app/panel_callbacks.h"
#include "app/port_ring.h"
#include "app/port_watch.h"
#include "app/program.h"
#include "platform/io/port_address.h"
#include "platform/io/port_directory.h"
#include "platform/ui/ring.h"
#include "platform/ui/window_fit.h"

namespace tarnov {
namespace {

// Keeps the program's state between runs in one settings store per user. RememberState writes the
// port, the windows and the panel values, which TakeRememberedPort, RestoreRememberedState and
// RestoreRememberedPopup read back; the export folder and publishing have a pair of functions
// each. Every function opens the store anew through ProgramSettings, and a changed value is
// written out at the latest when that object goes. The keys are the stored format: under a renamed
// key, the old value is no longer found.
const QString kPortDevice = QStringLiteral("port/device");
const QString kPortSerialNumber = QStringLiteral("port/serialNumber");
const QString kReconnect = QStringLiteral("port/reconnect");
const QString kPanelGeometry = QStringLiteral("windows/panel");
const QString kPopupGeometry = QStringLiteral("windows/popup");
const QString kPopupOpen = QStringLiteral("windows/popupOpen");
const QString kStripZoom = QStringLiteral("stripChart/zoom");
const QString kObject1 = QStringLiteral("calibration/object1");
const QString kObject2 = QStringLiteral("calibration/object2");
const QString kExportFolder = QStringLiteral("folders/export");
const QString kLinkFolder = QStringLiteral("port/linkFolder");  // set by hand in the settings file
const QString kPublishUrl = QStringLiteral("publishing/url");
const QString kPublishSensorId = QStringLiteral("publishing/sensorId");
const QString kPublishCredentials = QStringLiteral("publishing/credentialsFile");
const QString kPublishCaFile = QStringLiteral("publishing/caFile");
const QString kPublishQueueBound = QStringLiteral("publishing/queueBound");
const QString kPublishOn = QStringLiteral("publishing/on");

// A missing key or a text that is no number leaves the field as it is; a number outside the
// field's range is brought to its nearest limit by the spin box.
void RestoreValue(QSettings& s, const QString& key, QSpinBox* field)
{
    bool ok = false;
    const int value = s.value(key).toInt(&ok);
    if (ok)
        field->setValue(value);
}

// A remembered geometry is taken as far as the screens present show it
// whole: a screen may have gone or shrunk since.
void RestoreGeometry(QWidget& window, const QByteArray& saved)
{
    // restoreGeometry refuses empty or foreign bytes; the window then keeps its place and is not
    // moved.
    if (window.restoreGeometry(saved))
        platform::KeepOnScreen(window);
}

// The number of the remembered port when it is in the port directory now, else 0.
int RememberedPort()
{
    const auto s = ProgramSettings();
    platform::PortFacts remembered;
    remembered.systemLocation = s->value(kPortDevice).toString().toStdString();
    remembered.serialNumber = s->value(kPortSerialNumber).toString().toStdString();
    // No port was ever stored, so there is nothing to look for.
    if (remembered.systemLocation.empty())
        return 0;
    // The directory is searched first, so that an adapter listed there is used under its present
    // number and not added a second time as a typed port.
    for (const platform::PortEntry& entry : platform::PortDirectory())
        if (platform::SameAdapter(entry.facts, remembered))
            return entry.number;
    // A device of its own (a pty, a typed path) is used when it is there; a
    // network server is no file, and whether it is there shows at the open.
    if (platform::IsTcpPortName(remembered.systemLocation) ||
        QFileInfo::exists(QString::fromStdString(remembered.systemLocation)))
        return platform::AddTypedPort(remembered.systemLocation);
    return 0;
}

}  // namespace

// Objects for the same store share their values within the process, so one sees at once what
// another has set.
std::unique_ptr<QSettings> ProgramSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarnov"),
                                       QStringLiteral("tarnov-derar"));
}

// This takes everything, also the publishing settings and the link folder that was set by hand.
void ForgetRememberedState()
{
    ProgramSettings()->clear();
}

int TakeRememberedPort(Program& p)
{
    const int remembered = RememberedPort();
    // With no remembered port to be had, the answer is port 1 and the ring is left untouched.
    if (remembered <= 0)
        return 1;
    FillPortRing(p.main().DropDCom, remembered);
    return remembered;
}

void RestoreRememberedState(Program& p)
{
    const auto s = ProgramSettings();
    // The link folder comes first, then the refresh, then the ring: each step builds on the one
    // before. The ring's present value is read before it is filled again, so the selection is
    // carried over.
    if (const QString links = s->value(kLinkFolder).toString(); !links.isEmpty()) {
        platform::SetDeviceLinkFolder(links.toStdString());
        platform::RefreshSystemPorts();
        FillPortRing(p.main().DropDCom, platform::GetRingValue(p.main().DropDCom));
    }
    RestoreGeometry(*p.panel, s->value(kPanelGeometry).toByteArray());
    RestoreGeometry(*p.popup, s->value(kPopupGeometry).toByteArray());
    // Without a stored zoom the switch keeps its own setting; a stored value other than 0 counts
    // as 1.
    if (s->contains(kStripZoom))
        p.main().SWITCHZoom->setValue(s->value(kStripZoom).toInt() != 0 ? 1 : 0);
    RestoreValue(*s, kObject1, p.pop().NUMObject1);
    RestoreValue(*s, kObject2, p.pop().NUMObject2);
    // Reconnecting is on until the user has turned it off: a missing key reads as true.
    if (PortWatch* watch = PortWatchOf(p))
        watch->SetReconnect(s->value(kReconnect, true).toBool());
}

void RestoreRememberedPopup(Program& p)
{
    if (!ProgramSettings()->value(kPopupOpen, false).toBool())
        return;
    // The button is set first, so that its callback, called here by hand, finds it checked.
    p.main().TOGGBTN_ParaII->setChecked(true);
    CC_TOGGBTN_ParaII(p, ControlEvent::Commit);
}

QString RememberedExportFolder()
{
    const QString folder = ProgramSettings()->value(kExportFolder).toString();
    // The folder may have been deleted, or its drive unplugged, since it was stored; the home
    // folder stands in then. This check is made at each reading, so RememberExportFolder stores
    // the path as it comes.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void RememberExportFolder(const QString& folder)
{
    ProgramSettings()->setValue(kExportFolder, folder);
}

RememberedPublishing RecallPublishing()
{
    const auto s = ProgramSettings();
    // A missing key gives an empty text. Nothing is checked here, so half-typed settings come back
    // as they were left.
    const auto text = [&s](const QString& key) { return s->value(key).toString().toStdString(); };
    RememberedPublishing publishing;
    publishing.settings.url = text(kPublishUrl);
    publishing.settings.sensorId = text(kPublishSensorId);
    publishing.settings.credentialsFile = text(kPublishCredentials);
    publishing.settings.caFile = text(kPublishCaFile);
    bool ok = false;
    const qulonglong bound = s->value(kPublishQueueBound).toULongLong(&ok);
    // A missing, unreadable or zero bound leaves the default of PublishSettings in place.
    if (ok && bound > 0)
        publishing.settings.queueBound = static_cast<std::size_t>(bound);
    publishing.on = s->value(kPublishOn, false).toBool();
    return publishing;
}

void RememberPublishing(const RememberedPublishing& publishing)
{
    const auto s = ProgramSettings();
    const auto text = [](const std::string& value) { return QString::fromStdString(value); };
    s->setValue(kPublishUrl, text(publishing.settings.url));
    s->setValue(kPublishSensorId, text(publishing.settings.sensorId));
    // Only the file's path is stored, not the user name or password in it.
    s->setValue(kPublishCredentials, text(publishing.settings.credentialsFile));
    s->setValue(kPublishCaFile, text(publishing.settings.caFile));
    s->setValue(kPublishQueueBound, static_cast<qulonglong>(publishing.settings.queueBound));
    s->setValue(kPublishOn, publishing.on);
}

void RememberState(Program& p)
{
    const auto s = ProgramSettings();
    // Stored only when the port in use is in the directory as a system port; otherwise the port
    // remembered earlier stays.
    if (const platform::PortEntry* entry = platform::FindPort(p.link.line.com()); entry != nullptr && entry->systemPort) {
        s->setValue(kPortDevice, QString::fromStdString(entry->facts.systemLocation));
        s->setValue(kPortSerialNumber, QString::fromStdString(entry->facts.serialNumber));
    }
    s->setValue(kPanelGeometry, p.panel->saveGeometry());
    s->setValue(kPopupGeometry, p.popup->saveGeometry());
    // Taken from the button, the same one RestoreRememberedPopup sets at the next start.
    s->setValue(kPopupOpen, p.main().TOGGBTN_ParaII->isChecked());
    s->setValue(kStripZoom, p.main().SWITCHZoom->value());
    s->setValue(kObject1, p.pop().NUMObject1->value());
    s->setValue(kObject2, p.pop().NUMObject2->value());
    // Without a port watch the stored choice is left alone, not overwritten with a default.
    if (PortWatch* watch = PortWatchOf(p))
        s->setValue(kReconnect, watch->reconnects());
}

}  // namespace tarnov
