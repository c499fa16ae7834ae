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
#include <QMenuBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/message_window.h"
#include "app/program.h"
#include "platform/ui/window_fit.h"
#include "statistics/statistics_window.h"

namespace tarnov {
namespace {

using Rows = std::vector<ShortcutRow>;

// Collects the keyboard shortcuts from the live widgets and shows them as a table in a dialog.
// ShowKeyboardShortcuts gets its rows from ProgramShortcuts, which picks the windows and passes
// them to LiveShortcuts; there AddWindow searches each window and hands the keys it finds to Add.
// Keys of application-wide menu actions gather in one list shared by the windows, which ends up
// first, while the others stay in a list per window. The rows are a snapshot, so an open dialog
// does not follow later changes.
QString Plain(QString text)
{
    // A doubled ampersand stands for a real one, so it is parked as \x01 while the single mnemonic
    // marks are removed: "&Save && Close" becomes "Save & Close". Removing the marks straight away
    // would lose the real one too.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString EveryWindow()
{
    return QObject::tr("Every window");
}

void Add(Rows& rows, const QKeySequence& keys, const QString& what, const QString& window)
{
    // A control without a key, or a text without a mnemonic, gives an empty sequence. Dropping it
    // here spares the callers a check of their own.
    if (!keys.isEmpty())
        rows.push_back({keys.toString(QKeySequence::NativeText), what, window});
}

// A control's key works while the control belongs to the window and is not
// hidden in it (the window itself may be hidden: its keys work once it
// shows); the window's dialogs and other windows have keys of their own.
bool InWindow(const QWidget* control, const QWidget* window)
{
    // findChildren also descends into dialogs that have the window as parent; for their controls
    // window() is the dialog, which rules them out.
    return control == window || (control->window() == window && control->isVisibleTo(window));
}

void SortByKeys(Rows& rows)
{
    // Keys are compared as text, so "Ctrl+F10" comes before "Ctrl+F2". The stable sort keeps rows
    // with equal keys in the order they were found.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ShortcutRow& a, const ShortcutRow& b) { return a.keys < b.keys; });
}

// The shortcuts of a menu's actions, its submenus' included, each named
// after the submenu it is in ("Save graph as PNG: Bar graph…").
void AddActions(Rows& own, Rows& everywhere, const QList<QAction*>& actions, const QString& window,
                const QString& submenu = {})
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            const QString title = Plain(menu->title());
            // The prefix grows with each level: an action C in submenu B of submenu A is listed as
            // "A: B: C".
            AddActions(own, everywhere, menu->actions(), window,
                       submenu.isEmpty() ? title : submenu + QStringLiteral(": ") + title);
            continue;
        }
        const bool shared = action->shortcutContext() == Qt::ApplicationShortcut;
        const QString name = Plain(action->text());
        const QString what = submenu.isEmpty() ? name : submenu + QStringLiteral(": ") + name;
        // An action with several key sequences gets a row for each of them.
        for (const QKeySequence& keys : action->shortcuts())
            Add(shared ? everywhere : own, keys, what, shared ? EveryWindow() : window);
    }
}

void AddMenuBar(Rows& own, Rows& everywhere, const QMenuBar& bar, const QString& window)
{
    // Alt and a letter opens one of the bar's menus; a submenu's letter
    // works only inside its menu, so it is not the window's.
    for (QAction* menu : bar.actions()) {
        Add(own, QKeySequence::mnemonic(menu->text()), QObject::tr("%1 menu").arg(Plain(menu->text())), window);
        if (menu->menu() != nullptr)
            AddActions(own, everywhere, menu->menu()->actions(), window);
    }
}

void AddWindow(Rows& rows, Rows& everywhere, QWidget* window)
{
    const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    Rows own;
    // Qt sets a button's shortcut from the mnemonic when its text is set, and a later setShortcut
    // replaces it, so this one query covers both kinds.
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (InWindow(button, window))
            Add(own, button->shortcut(), Plain(button->text()), name);
    // A label's mnemonic moves the focus to its buddy. Without a buddy the letter has no field to
    // go to, so the label is left out.
    for (auto* label : window->findChildren<QLabel*>())
        if (InWindow(label, window) && label->buddy() != nullptr)
            Add(own, QKeySequence::mnemonic(label->text()),
                QObject::tr("%1 (moves to the field)").arg(Plain(label->text())), name);
    for (auto* box : window->findChildren<QGroupBox*>())
        if (InWindow(box, window))
            Add(own, QKeySequence::mnemonic(box->title()),
                QObject::tr("%1 (moves into the group)").arg(Plain(box->title())), name);
    for (auto* bar : window->findChildren<QMenuBar*>())
        if (InWindow(bar, window))
            AddMenuBar(own, everywhere, *bar, name);
    for (auto* shortcut : window->findChildren<QShortcut*>()) {
        // The cast gives null when the parent is missing or is not a widget; such a shortcut
        // cannot be placed in a window and is skipped.
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (!shortcut->isEnabled() || owner == nullptr || !InWindow(owner, window))
            continue;
        for (const QKeySequence& keys : shortcut->keys())
            Add(own, keys, shortcut->whatsThis().isEmpty() ? shortcut->objectName() : shortcut->whatsThis(), name);
    }
    // Sorting before the append keeps each window's rows together, in the order the windows were
    // given.
    SortByKeys(own);
    rows.insert(rows.end(), own.begin(), own.end());
}

QTableWidget* MakeTable(const Rows& rows, QWidget* parent)
{
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 3, parent);
    table->setObjectName(QStringLiteral("TABLEShortcuts"));
    table->setAccessibleName(QObject::tr("Keyboard shortcuts"));
    table->setHorizontalHeaderLabels({QObject::tr("Keys"), QObject::tr("Does"), QObject::tr("Window")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);  // the arrows move in the table; Tab goes on to Close
    table->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(rows[row].keys));
        table->setItem(row, 1, new QTableWidgetItem(rows[row].what));
        table->setItem(row, 2, new QTableWidgetItem(rows[row].window));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // As large as every row and column asks; should the screen be too low
    // for every row, the columns still show whole beside the scroll bar.
    table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The header's length is the sum of the column widths, so this must follow
    // resizeColumnsToContents. With columns of 400 in all, a scroll bar of 16 and a frame of 1,
    // the minimum is 400 + 16 + 2 = 418.
    table->setMinimumWidth(table->horizontalHeader()->length() + table->verticalScrollBar()->sizeHint().width() +
                           2 * table->frameWidth());
    return table;
}

}  // namespace

std::vector<ShortcutRow> LiveShortcuts(const std::vector<QWidget*>& windows)
{
    Rows rows;
    Rows everywhere;
    for (QWidget* window : windows)
        AddWindow(rows, everywhere, window);
    // Any window can add to the shared list, so it is sorted only after the last one was searched.
    SortByKeys(everywhere);
    everywhere.insert(everywhere.end(), rows.begin(), rows.end());
    return everywhere;
}

std::vector<ShortcutRow> ProgramShortcuts(Program& p)
{
    std::vector<QWidget*> windows{p.panel.get(), p.popup.get()};
    // This window and the statistics window may not exist; a null pointer must not reach
    // LiveShortcuts, which uses each entry unchecked.
    if (MessageWindow* messages = MessagesOf(p))
        windows.push_back(messages);
    if (StatisticsWindow* statistics = FindStatisticsWindow(*p.panel))
        windows.push_back(statistics);
    return LiveShortcuts(windows);
}

void ShowKeyboardShortcuts(Program& p)
{
    auto* dialog = new QDialog(p.panel.get());
    dialog->setObjectName(QStringLiteral("DIALOGShortcuts"));
    dialog->setWindowTitle(QObject::tr("Keyboard shortcuts"));
    // show() returns at once and the dialog lives on after this function, so closing it is what
    // deletes it. Each call builds a new dialog with freshly read rows.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so its click arrives as rejected.
    QObject::connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(MakeTable(ProgramShortcuts(p), dialog));
    layout->addWidget(close);
    dialog->resize(dialog->sizeHint());
    platform::FitIntoScreen(*dialog);
    dialog->show();
}

}  // namespace tarnov
