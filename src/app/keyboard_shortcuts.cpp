// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyboard_shortcuts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/program.h"

namespace tarnov {
namespace {

QString Plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString Keys(const QKeySequence& keys)
{
    return keys.toString(QKeySequence::NativeText);
}

void AddMnemonic(std::vector<ShortcutRow>& rows, const QString& text, const QString& what, const QString& window)
{
    const QKeySequence keys = QKeySequence::mnemonic(text);
    if (!keys.isEmpty())
        rows.push_back({Keys(keys), what, window});
}

void AddWindow(std::vector<ShortcutRow>& rows, QWidget* window)
{
    const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    std::vector<ShortcutRow> found;
    // Only the window's own controls: its dialogs and other windows have keys of their own.
    const auto inWindow = [window](const QWidget* w) { return w->window() == window; };
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (inWindow(button))
            AddMnemonic(found, button->text(), Plain(button->text()), name);
    for (auto* label : window->findChildren<QLabel*>())
        if (inWindow(label) && label->buddy() != nullptr)
            AddMnemonic(found, label->text(), QObject::tr("%1 (moves to the field)").arg(Plain(label->text())), name);
    for (auto* box : window->findChildren<QGroupBox*>())
        if (inWindow(box))
            AddMnemonic(found, box->title(), QObject::tr("%1 (moves into the group)").arg(Plain(box->title())), name);
    for (auto* menu : window->findChildren<QMenu*>()) {
        AddMnemonic(found, menu->title(), QObject::tr("%1 menu").arg(Plain(menu->title())), name);
        for (QAction* action : menu->actions())
            for (const QKeySequence& keys : action->shortcuts())
                found.push_back({Keys(keys), Plain(action->text()), name});
    }
    for (auto* shortcut : window->findChildren<QShortcut*>())
        if (shortcut->isEnabled())
            for (const QKeySequence& keys : shortcut->keys())
                found.push_back({Keys(keys), shortcut->whatsThis().isEmpty() ? shortcut->objectName() : shortcut->whatsThis(), name});
    std::stable_sort(found.begin(), found.end(), [](const ShortcutRow& a, const ShortcutRow& b) { return a.keys < b.keys; });
    rows.insert(rows.end(), found.begin(), found.end());
}

}  // namespace

std::vector<ShortcutRow> LiveShortcuts(const std::vector<QWidget*>& windows)
{
    std::vector<ShortcutRow> rows;
    for (QWidget* window : windows)
        AddWindow(rows, window);
    return rows;
}

void ShowKeyboardShortcuts(Program& p)
{
    const std::vector<ShortcutRow> rows = LiveShortcuts({p.panel.get(), p.popup.get()});
    auto* dialog = new QDialog(p.panel.get());
    dialog->setObjectName(QStringLiteral("DIALOGShortcuts"));
    dialog->setWindowTitle(QObject::tr("Keyboard shortcuts"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, dialog);
    table->setObjectName(QStringLiteral("TABLEShortcuts"));
    table->setAccessibleName(QObject::tr("Keyboard shortcuts"));
    table->setHorizontalHeaderLabels({QObject::tr("Keys"), QObject::tr("Does"), QObject::tr("Window")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(rows[row].keys));
        table->setItem(row, 1, new QTableWidgetItem(rows[row].what));
        table->setItem(row, 2, new QTableWidgetItem(rows[row].window));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    layout->addWidget(close);
    dialog->resize(560, 480);
    dialog->show();
}

}  // namespace tarnov
