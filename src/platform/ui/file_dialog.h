// SPDX-License-Identifier: GPL-3.0-or-later
// The file selection dialog: the desktop's own where the platform has one
// (the user knows its places and bookmarks), Qt's otherwise; tests ask for
// Qt's (Qt::AA_DontUseNativeDialogs) so that they can drive it. It always
// offers Cancel, and opens in the directory given, not in the one used last.
//
// It returns at once and tells the choice later: a live mode's loop goes on
// while the dialog is open, which a dialog waiting in a loop of its own
// would stop.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tarnov::platform {

enum class FileSelectButton {
    Ok,    // saving: any name; the filter's extension is added when it is missing
    Load,  // loading: an existing file
};

// Saving: the other files a choice of path writes beside it (a second
// table of the same export), so that the replace question names them too.
using AlsoWritten = std::function<QStringList(const QString& path)>;

struct FileSelectRequest {
    QString directory;        // where the dialog opens
    QString defaultFileName;  // the name it proposes
    QString filter;           // one pattern, "*.ext": the files listed
    QString title;
    FileSelectButton button = FileSelectButton::Ok;
    AlsoWritten alsoWritten{};  // none when not given
};

// The full path of the file chosen.
using FileChosen = std::function<void(const QString& path)>;

// Opens the dialog, window-modal over parent, and returns. chosen runs once
// the user has chosen a file, cancelled (when given) once they cancel.
// Saving, the name the file gets (with the extension added) is the one the
// user is asked about when it exists already, together with those of the
// request's other files that exist.
void FileSelectPopup(QWidget* parent, const FileSelectRequest& request, FileChosen chosen,
                     std::function<void()> cancelled = {});

}  // namespace tarnov::platform
