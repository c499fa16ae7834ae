// SPDX-License-Identifier: GPL-3.0-or-later
// The file selection dialog: Qt's own file dialog (not the desktop's, so that
// it looks the same everywhere and tests can drive it). It always offers
// Cancel and a button for a new directory, and opens in the directory given,
// not in the one used last.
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
