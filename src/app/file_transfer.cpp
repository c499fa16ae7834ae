// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_transfer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/panel_mapping.h"
#include "app/program.h"
#include "files/parameter_file.h"
#include "model/sensor_text.h"
#include "platform/files/file_io.h"
#include "platform/ui/file_dialog.h"

namespace tarnov {
namespace {

using platform::FileSelectButton;

constexpr const char* kProposedName = "TRNVpara.dat";
constexpr const char* kFileTypes = "*.dat";

// The program's directory, as long as files can be saved there; an installed
// program's directory (/usr/bin) is not writable, so the user's documents
// are proposed instead.
QString DialogDirectory(const Program& p)
{
    const QString programDirectory = QString::fromStdString(p.proj_dir);
    const QFileInfo info(programDirectory);
    if (info.isDir() && info.isWritable())
        return programDirectory;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ParaFilePopup(const Program& p, QWidget* parent, const char* title, FileSelectButton button,
                   const ParaFileChosen& chosen, const std::function<void()>& cancelled = {})
{
    const platform::FileSelectRequest request{DialogDirectory(p), QString::fromLatin1(kProposedName),
                                              QString::fromLatin1(kFileTypes), QString::fromLatin1(title), button};
    platform::FileSelectPopup(parent, request, [chosen](const QString& path) { chosen(path.toStdString()); },
                              cancelled);
}

// The status line speaks UTF-8.
std::string StatusText(const QString& text)
{
    return text.toStdString();
}

// True when the file's text could be read into text; otherwise error says why.
// Only a regular file of parameter file size is read: a FIFO picked in the
// dialog would block the program for good, /dev/zero fill its memory.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(QString::fromStdString(path), kParameterFileLimit, bytes, reason)) {
        error = "Cannot open parameter file " + QuotedFileName(path) + ": " + StatusText(reason);
        return false;
    }
    text = bytes.toStdString();
    return true;
}

}  // namespace

std::string QuotedFileName(const std::string& path)
{
    return "\"" + path + "\"";
}

void SaveParaFilePopup(Program& p, const std::function<void()>& then)
{
    ParaFilePopup(p, p.panel.get(), "TARNOV-Series Parameter File", FileSelectButton::Ok,
                  [&p, then](const std::string& path) {
                      p.file_name = path;
                      then();
                  });
}

void SendParaToFile(Program& p)
{
    GetPanelValues(p);
    p.link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    const std::string text = WriteParameterFile(p.link.pp);

    QString error;
    if (!SaveWholeFile(QString::fromStdString(p.file_name), QByteArray::fromStdString(text), error))
        SetStatus(p.link, "Cannot save parameter file " + QuotedFileName(p.file_name) + ": " + StatusText(error));
}

void LoadParaFilePopup(const Program& p, QWidget* parent, const ParaFileChosen& chosen,
                       const std::function<void()>& cancelled)
{
    ParaFilePopup(p, parent, "TARNOV-Parameter-File", FileSelectButton::Load, chosen, cancelled);
}

ParameterFileLoad LoadParameterFile(const std::string& path)
{
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error))
        return {std::nullopt, error};
    const ParameterFileRead read = ReadParameterFile(text);
    if (!read.packet)
        // What the refusal quotes of the file is in the code page such files were written in.
        return {std::nullopt, "Parameter file " + QuotedFileName(path) + " refused: " + Cp1252ToUtf8(read.refusal)};
    return {read.packet, "Parameter file " + QuotedFileName(path) + " loaded"};
}

void ReadParaFromFile(Program& p, const std::function<void()>& then)
{
    LoadParaFilePopup(
        p, p.panel.get(),
        [&p, then](const std::string& path) {
            p.file_name = path;
            const ParameterFileLoad load = LoadParameterFile(p.file_name);
            if (load.packet) {
                p.link.pp = *load.packet;
                CopyPPtoVars(p.link.pp, p.params);
            }
            // Said also on success, so that an earlier refusal does not stay
            // on the status line; PushGET, which follows, shows it, once.
            p.link.szStatus = load.message;
            then();
        },
        then);
}

}  // namespace tarnov
