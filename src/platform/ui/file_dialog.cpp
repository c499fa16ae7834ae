// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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
    const bool saving = button == FileSelectButton::Ok;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, saving ? QStringLiteral("OK") : QStringLiteral("Load"));
    // The dialog would ask about the name as typed, before the extension is
    // added; the question about the name the file gets is asked here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, saving);
}

// Of path and the files written beside it, those that exist already.
QStringList ExistingOf(const QString& path, const AlsoWritten& alsoWritten)
{
    QStringList paths{path};
    if (alsoWritten)
        paths += alsoWritten(path);
    QStringList existing;
    for (const QString& one : paths)
        if (QFileInfo::exists(one))
            existing << QFileInfo(one).fileName();
    return existing;
}

// "a.csv already exists.", "a.csv and b.csv already exist."
QString ReplaceQuestion(const QStringList& names)
{
    if (names.size() == 1)
        return QObject::tr("%1 already exists.\nDo you want to replace it?").arg(names.front());
    const QString all = names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QObject::tr(" and ") + names.back();
    return QObject::tr("%1 already exist.\nDo you want to replace them?").arg(all);
}

// Asks whether the files named, which exist, are to be replaced: Yes
// chooses path, No opens the file dialog again on the same name.
void AskToReplace(QWidget* parent, const FileSelectRequest& request, const QString& path, const QStringList& existing,
                  const FileChosen& chosen, const std::function<void()>& cancelled)
{
    auto* box = new QMessageBox(QMessageBox::Warning, request.title, ReplaceQuestion(existing),
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("DIALOGReplaceFile"));
    box->setTextFormat(Qt::PlainText);  // a file name is no markup
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [parent, request, path, chosen, cancelled](int answer) {
        if (answer == QMessageBox::Yes) {
            chosen(path);
            return;
        }
        FileSelectRequest again = request;
        again.directory = QFileInfo(path).absolutePath();
        again.defaultFileName = QFileInfo(path).fileName();
        FileSelectPopup(parent, again, chosen, cancelled);
    });
    box->open();
}

}  // namespace

void FileSelectPopup(QWidget* parent, const FileSelectRequest& request, FileChosen chosen,
                     std::function<void()> cancelled)
{
    auto* dialog = new QFileDialog(parent, request.title, request.directory, request.filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    SetUpFor(*dialog, request.button);
    const QString extension = FilterExtension(request.filter);
    dialog->setDefaultSuffix(extension);  // a name without extension gets it
    dialog->selectFile(request.defaultFileName);

    if (cancelled)
        QObject::connect(dialog, &QDialog::rejected, dialog, cancelled);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [=](const QString& file) {
        if (request.button == FileSelectButton::Load) {
            chosen(file);
            return;
        }
        const QString path = WithExtension(file, extension);
        if (const QStringList existing = ExistingOf(path, request.alsoWritten); !existing.isEmpty())
            AskToReplace(parent, request, path, existing, chosen, cancelled);
        else
            chosen(path);
    });
    dialog->open();
}

}  // namespace tarnov::platform
