// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tarnov::platform {
namespace {

// "*.dat" -> "dat"
QString FilterExtension(const QString& filter)
{
    // Takes the text after the first "*."; a filter without one gives an empty string, and then no
    // extension is forced.
    return filter.section(QStringLiteral("*."), 1, 1);
}

// A name typed with another extension ("x.txt") still gets the fixed one ("x.txt.dat").
QString WithExtension(const QString& path, const QString& extension)
{
    // suffix() is what follows the last dot, so "x.DAT" is left alone for "dat".
    if (extension.isEmpty() || QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + extension;
}

void SetUpFor(QFileDialog& dialog, FileSelectButton button)
{
    // The button decides the mode: Ok saves and may name a new file, while any other value opens
    // one that must exist.
    const bool saving = button == FileSelectButton::Ok;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, saving ? QStringLiteral("OK") : QStringLiteral("Load"));
}

}  // namespace

int FileSelectPopup(QWidget* parent, const FileSelectRequest& request, QString& path)
{
    QFileDialog dialog(parent, request.title, request.directory, request.filter);
    SetUpFor(dialog, request.button);
    const QString extension = FilterExtension(request.filter);
    dialog.setDefaultSuffix(extension);  // a name without extension gets it, before the overwrite question
    dialog.selectFile(request.defaultFileName);

    // On cancel the caller's path is left untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    const QString chosen = dialog.selectedFiles().constFirst();
    // The dialog's default suffix only helps names without one, so a saved "x.txt" gets its ".dat"
    // here; a file to load keeps its name as chosen.
    path = request.button == FileSelectButton::Ok ? WithExtension(chosen, extension) : chosen;
    return 1;
}

}  // namespace tarnov::platform
