// SPDX-License-Identifier: GPL-3.0-or-later
// View > Messages: a window with every status text and its time, which
// the user can copy, clear and save as text.
#pragma once

#include <QWidget>

#include "app/message_log.h"

class QPlainTextEdit;

namespace tarnov {

struct Program;

class MessageWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent);

    void Add(const QString& text);
    const MessageLog& log() const { return log_; }

    void CopyAll();
    void ClearAll();
    // Saves the log as text to path; false with the reason.
    bool SaveTo(const QString& path, QString& error) const;

private:
    void ReplaceLastLines(const LogChange& change);
    void Save();

    MessageLog log_;
    QPlainTextEdit* view_;
};

// Adds View > Messages to PANEL's menu bar, and logs every status text from
// now on. Before the port set-up, so that its texts are logged too.
void InstallMessageLog(Program& p);

// The window of View > Messages (it lives as long as PANEL).
MessageWindow* MessagesOf(Program& p);

}  // namespace tarnov
