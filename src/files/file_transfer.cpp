/*
 * Moves the parameter packet between the program's state and a file the user picks. Saving takes
 * two calls: SaveParaFilePopup puts the chosen path into p.file_name, and SendParaToFile then
 * builds the packet from the panels and writes it there. ReadParaFromFile does the whole load:
 * dialog, reading, parsing, and then p.link.pp and p.params. Both directions share p.file_name,
 * and failures to open, parse or save are told through SetStatus.
 */
#include "files/file_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSaveFile>

#include "app/panel_mapping.h"
#include "app/program.h"
#include "files/parameter_file.h"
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
    // The home directory is the last resort, for a system whose documents location is not an
    // existing directory.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

int ParaFilePopup(Program& p, const char* title, FileSelectButton button)
{
    const platform::FileSelectRequest request{DialogDirectory(p), QString::fromLatin1(kProposedName),
                                              QString::fromLatin1(kFileTypes), QString::fromLatin1(title), button};
    QString path;
    const int chosen = platform::FileSelectPopup(p.panel.get(), request, path);
    // A cancelled dialog leaves file_name as it was, so the earlier choice survives.
    if (chosen > 0)
        p.file_name = path.toStdString();
    return chosen;
}

// The status line speaks Windows-1252; file_name is UTF-8.
std::string QuotedFileName(const Program& p)
{
    return "\"" + QString::fromStdString(p.file_name).toLatin1().toStdString() + "\"";
}

// Takes the common base of QFile and QSaveFile, so loading and saving word their errors alike.
std::string ErrorText(const QFileDevice& file)
{
    return file.errorString().toLatin1().toStdString();
}

// True when the file's text could be read into text; otherwise says why.
bool ReadWholeFile(Program& p, std::string& text)
{
    QFile file(QString::fromStdString(p.file_name));
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(p.link, "Cannot open parameter file " + QuotedFileName(p) + ": " + ErrorText(file));
        return false;
    }
    text = file.readAll().toStdString();
    return true;
}

}  // namespace

int SaveParaFilePopup(Program& p)
{
    return ParaFilePopup(p, "TARNOV-Series Parameter File", FileSelectButton::Ok);
}

void SendParaToFile(Program& p)
{
    // The panels come first, because the packet on the next line is built from p.params.
    GetPanelValues(p);
    p.link.pp = CopyVarsToPP(p.params, p.sensor.softversion);
    const std::string text = WriteParameterFile(p.link.pp);

    QSaveFile file(QString::fromStdString(p.file_name));
    // The chain stops at the first step that fails, and a short write counts as a failure. Without
    // commit() QSaveFile discards what was written, so the previous file stays intact.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
                       file.commit();
    if (!saved)
        SetStatus(p.link, "Cannot save parameter file " + QuotedFileName(p) + ": " + ErrorText(file));
}

int ReadParaFromFile(Program& p)
{
    const int chosen = ParaFilePopup(p, "TARNOV-Parameter-File", FileSelectButton::Load);
    if (chosen <= 0)
        return chosen;

    std::string text;
    // Still the dialog's result, above 0: the return value says that a file was chosen, not that
    // it was loaded.
    if (!ReadWholeFile(p, text))
        return chosen;
    const ParameterFileRead read = ReadParameterFile(text);
    if (!read.packet) {
        SetStatus(p.link, "Parameter file " + QuotedFileName(p) + " refused: " + read.refusal);
        return chosen;
    }
    // Reached only with a complete packet, so pp and the parameter set change together or not at
    // all. pp goes first because the variables are filled from it.
    p.link.pp = *read.packet;
    CopyPPtoVars(p.link.pp, p.params);
    // Said so that an earlier refusal does not stay on the status line.
    SetStatus(p.link, "Parameter file " + QuotedFileName(p) + " loaded");
    return chosen;
}

}  // namespace tarnov
