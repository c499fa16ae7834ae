// SPDX-License-Identifier: GPL-3.0-or-later
// The file selection dialog: the desktop's own where the platform has one
// (the user knows its places and bookmarks), Qt's otherwise; tests ask for
// Qt's (Qt::AA_DontUseNativeDialogs) so that they can drive it. It always
// offers Cancel, and opens in the directory given, not in the one used last.
#pragma once

#include <QString>

class QWidget;

namespace tarnov::platform {

enum class FileSelectButton {
    Ok,    // saving: any name; the filter's extension is added when it is missing
    Load,  // loading: an existing file
};

struct FileSelectRequest {
    QString directory;        // where the dialog opens
    QString defaultFileName;  // the name it proposes
    QString filter;           // one pattern, "*.ext": the files listed
    QString title;
    FileSelectButton button = FileSelectButton::Ok;
};

// 1 with the chosen file's full path in path; 0 when cancelled (path is left alone).
int FileSelectPopup(QWidget* parent, const FileSelectRequest& request, QString& path);

}  // namespace tarnov::platform
