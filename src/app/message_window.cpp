// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/program.h"
#include "app/status_line.h"
#include "app/view_menu.h"
#include "platform/files/file_io.h"
#include "platform/ui/escape_closes.h"
#include "platform/ui/file_dialog.h"

namespace tarnov {

// Keeps a log of status texts and a read-only text view that shows the same lines. Add puts a text
// into the log first and then changes the view by what the log reports: a new line is appended,
// while a counted repeat rewrites the last lines. The view must therefore hold the same number of
// lines as the log, one block a message, since ReplaceLastLines counts back from the end.
// InstallMessageLog feeds the window by wrapping the link's status sink, and MessagesOf finds the
// window again by its object name.
MessageWindow::MessageWindow(QWidget* parent) : QWidget(parent, Qt::Window), view_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("WINMessages"));
    setWindowTitle(tr("Messages"));
    view_->setObjectName(QStringLiteral("TEXTMessages"));
    view_->setAccessibleName(tr("Messages"));
    view_->setReadOnly(true);
    // The same limit as the log's: past it both drop their oldest line, so the last lines of the
    // view stay the last lines of the log.
    view_->setMaximumBlockCount(static_cast<int>(kMessageLogLines));
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setToolTip(tr("Every status text since the start, with its time, newest at the bottom"));

    auto* copy = new QPushButton(tr("Copy all"), this);
    copy->setObjectName(QStringLiteral("BTNMessagesCopy"));
    copy->setToolTip(tr("Put every message on the clipboard"));
    auto* clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QStringLiteral("BTNMessagesClear"));
    clear->setToolTip(tr("Forget the messages so far"));
    auto* save = new QPushButton(tr("Save…"), this);
    save->setObjectName(QStringLiteral("BTNMessagesSave"));
    save->setToolTip(tr("Save the messages as a text file"));
    connect(copy, &QPushButton::clicked, this, &MessageWindow::CopyAll);
    connect(clear, &QPushButton::clicked, this, &MessageWindow::ClearAll);
    connect(save, &QPushButton::clicked, this, &MessageWindow::Save);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    resize(640, 320);
    platform::CloseOnEscape(*this);
}

void MessageWindow::Add(const QString& text)
{
    const LogChange change = log_.Append(QDateTime::currentDateTime(), text);
    // Nothing replaced means one new line at the end, also when the log dropped its oldest line to
    // make room for it.
    if (change.replaced == 0)
        view_->appendPlainText(MessageLine(log_.lines().back()));  // keeps the newest in sight
    else
        ReplaceLastLines(change);
}

// A repeat counted: the view's last lines give way to the log's as they are
// now. The view follows the newest if it showed the end.
void MessageWindow::ReplaceLastLines(const LogChange& change)
{
    // Read before the edit, because inserting text can move both the value and the maximum of the
    // bar.
    QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QStringList now;
    // With A, B, A in the log, a second B completes the cycle: the change is 3 replaced and 2
    // shown, so the view's three lines give way to A and B, each with a count of 2.
    for (std::size_t i = log_.lines().size() - change.shown; i < log_.lines().size(); ++i)
        now << MessageLine(log_.lines()[i]);
    QTextDocument* document = view_->document();
    // The selection starts at the first replaced block and runs to the end of the document. With
    // 10 blocks and 3 replaced it starts at block 7, counted from 0, and the line break before
    // that block stays.
    QTextCursor cursor(document->findBlockByNumber(document->blockCount() - static_cast<int>(change.replaced)));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // Joined without a closing line break, which would leave an empty block at the end and put the
    // next count from the end off by one.
    cursor.insertText(now.join(QLatin1Char('\n')));
    if (atEnd)
        bar->setValue(bar->maximum());
}

void MessageWindow::CopyAll()
{
    QApplication::clipboard()->setText(log_.Text());
}

void MessageWindow::ClearAll()
{
    // Log and view are emptied together. The next text then finds no earlier line to repeat, so it
    // is appended and never replaces a line the view no longer has.
    log_.Clear();
    view_->clear();
}

bool MessageWindow::SaveTo(const QString& path, QString& error) const
{
    // The text comes from the log and not from the view; UTF-8 carries the multiplication sign of
    // a repeat count.
    return SaveWholeFile(path, log_.Text().toUtf8(), error);
}

void MessageWindow::Save()
{
    const platform::FileSelectRequest request{QDir::homePath(), QStringLiteral("tarnov-messages.txt"),
                                              QStringLiteral("*.txt"), tr("Save messages"),
                                              platform::FileSelectButton::Ok};
    platform::FileSelectPopup(this, request, [this](const QString& path) {
        QString error;
        // A failure becomes a message in this same window, without passing through the status
        // sink; a successful save adds nothing.
        if (!SaveTo(path, error))
            Add(tr("Messages not saved to %1: %2").arg(QDir::toNativeSeparators(path), error));
    });
}

void InstallMessageLog(Program& p)
{
    auto* window = new MessageWindow(p.panel.get());
    // The capture takes the earlier sink before the assignment overwrites it, so both run: the
    // text is logged first, then passed on unchanged if there was a sink. The window is held as a
    // bare pointer and belongs to the panel, so the sink must not be called once the panel is
    // gone.
    p.link.statusSink = [window, show = p.link.statusSink](const std::string& text) {
        window->Add(StatusText(text));
        if (show)
            show(text);
    };
    QAction* messages = ViewMenu(p).addAction(QStringLiteral("&Messages…"));
    messages->setObjectName(QStringLiteral("actionMessages"));
    messages->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    messages->setToolTip(QStringLiteral("Every status text since the start, with its time"));
    QObject::connect(messages, &QAction::triggered, window, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
}

MessageWindow* MessagesOf(Program& p)
{
    // The name must stay the one the constructor sets. The result is null until InstallMessageLog
    // has run.
    return p.panel->findChild<MessageWindow*>(QStringLiteral("WINMessages"), Qt::FindDirectChildrenOnly);
}

}  // namespace tarnov
