// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/status_line.h"

#include <QDir>
#include <QFileInfo>

#include "app/program.h"
#include "link/port_open.h"
#include "model/terminal_text.h"
#include "platform/ui/accessible_text.h"
#include "platform/io/com_services.h"
#include "platform/ui/plain_text.h"

namespace tarnov {
namespace {

// QSerialPort words a refused open (EACCES) in Qt's own text, which is not
// translated whatever the locale. A port locked by another program is a
// different refusal ("Permission error while locking the device"): joining a
// group would not help there.
bool AccessRefused(int code, const std::string& reason)
{
    return code == platform::kErrCannotOpen && reason.find("Permission denied") != std::string::npos;
}

}  // namespace

QString StatusText(const std::string& utf8)
{
    return QString::fromStdString(DisplayableUtf8(utf8));
}

void ShowOnStatusLine(Program& p, const std::string& utf8)
{
    const QString text = StatusText(utf8);
    platform::SetPlainText(p.main().TEXTStatus, text);
    p.main().TEXTStatus->setToolTip(platform::PlainToolTip(text));
    // Screen readers read and announce the name, not the label's text.
    platform::UpdateAccessibleName(*p.main().TEXTStatus, QObject::tr("Status: %1").arg(text));
}

void ReportStatus(Program& p, const QString& text)
{
    ShowStatus(p.link, text.toStdString());
}

QString QuotedPath(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

QString ShownFileName(const QString& path)
{
    return StatusText(QFileInfo(path).fileName().toStdString());
}

void ExplainOnStatusLine(Program& p, const std::string& explanation)
{
    p.main().TEXTStatus->setToolTip(platform::PlainToolTip(QString::fromStdString(explanation)));
}

std::string OpenFailureExplanation(int code, const std::string& reason)
{
    std::string text = OpenErrorMessage(code);
    if (!reason.empty())
        text += "\n" + reason;
    if (AccessRefused(code, reason))
        text += "\nSerial ports belong to the group dialout: join it (sudo adduser $USER dialout), "
                "then log out and log in again.";
    return text;
}

}  // namespace tarnov
