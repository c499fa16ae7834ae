// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>

#include <set>
#include <utility>

#include <qcustomplot.h>

#include "app/help_menu.h"
#include "app/keyboard_shortcuts.h"
#include "app/message_window.h"
#include "statistics/statistics_window.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using HelpMenu = ProgramTest;

// Opens the dialogs of the help menu and checks them against the running program: the versions in
// the About box, and the shortcut list against the widgets and actions that own the keys. The list
// is read both directly, as ShortcutRow values, and from the table the dialog shows. One test then
// presses every listed key in the windows it is meant for, while ShortcutCatcher counts the
// shortcut events and keeps them from doing their work. The last test looks at the size the dialog
// opens with.
bool Lists(const std::vector<ShortcutRow>& rows, const QString& keys, const QString& what)
{
    // The keys must match exactly, the description only at its start, so that a longer explanation
    // behind it does not matter.
    return std::any_of(rows.begin(), rows.end(),
                       [&](const ShortcutRow& r) { return r.keys == keys && r.what.startsWith(what); });
}

TEST_F(HelpMenu, AboutNamesTheVersionsAndTheLicence)
{
    SilentPty nobody;
    Start({nobody.device()});
    p().panel->findChild<QAction*>("actionAbout")->trigger();
    auto* box = p().panel->findChild<QMessageBox*>("DIALOGAbout");
    ASSERT_NE(box, nullptr);
    // Plain text shows any markup characters as they are instead of interpreting them.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // The versions come from the macros the test is built with, so a new version needs no change
    // here.
    for (const char* part : {TARNOV_VERSION, QT_VERSION_STR, QCUSTOMPLOT_VERSION_STR, "QSerialPort", "GPL-3.0-or-later", "Build: "})
        EXPECT_TRUE(box->text().contains(QString::fromUtf8(part))) << part << " in " << box->text().toStdString();
}

TEST_F(HelpMenu, ShortcutsAreReadFromTheLiveWidgetsAndActions)
{
    SilentPty nobody;
    Start({nobody.device()});
    const auto before = LiveShortcuts({p().panel.get(), p().popup.get()});
    // Written in the platform's native form, as the list writes its keys.
    EXPECT_TRUE(Lists(before, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D).toString(QKeySequence::NativeText),
                      "Compare parameter sets"));
    EXPECT_TRUE(Lists(before, "F1", "Keyboard shortcuts"));
    // Taken from the button's present text, so the test does not depend on which letter is
    // underlined. The check below matters because a text without a mnemonic gives an empty
    // sequence.
    const QKeySequence getKeys = QKeySequence::mnemonic(p().main().BTNGet->text());
    ASSERT_FALSE(getKeys.isEmpty()) << "GET has a mnemonic";
    EXPECT_TRUE(Lists(before, getKeys.toString(QKeySequence::NativeText), "GET"));

    // What the windows answer to now, not what they answered to when the list was written.
    p().main().BTNGet->setText("Fe&tch");
    // The ampersand marks the letter of the key and is left out of the description: "Fit &quickly"
    // becomes Alt+Q with "Fit quickly".
    p().pop().ButtonDoFit->setText("Fit &quickly");
    // The panel is the parent and deletes the shortcut.
    auto* extra = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), p().panel.get());
    // A bare shortcut has no text of its own; its description in the list is taken from here.
    extra->setWhatsThis("Extra shortcut");
    const auto after = LiveShortcuts({p().panel.get(), p().popup.get()});
    EXPECT_TRUE(Lists(after, "Alt+T", "Fetch"));
    EXPECT_FALSE(Lists(after, getKeys.toString(QKeySequence::NativeText), "GET"));
    EXPECT_TRUE(Lists(after, "Alt+Q", "Fit quickly"));
    EXPECT_TRUE(Lists(after, "Ctrl+F12", "Extra shortcut"));

    // Counted before the dialog opens, to be compared with the count while it is open.
    const auto everyWindow = ProgramShortcuts(p());
    p().panel->findChild<QAction*>("actionShortcuts")->trigger();
    auto* table = p().panel->findChild<QTableWidget*>("TABLEShortcuts");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), static_cast<int>(everyWindow.size()));
    EXPECT_EQ(ProgramShortcuts(p()).size(), everyWindow.size()) << "an open dialog's own buttons are not the panel's keys";
}

// Takes every shortcut event a key raises, so that a key is seen to reach
// what it works without doing it; counts those Qt found ambiguous.
class ShortcutCatcher : public QObject {
public:
    // A filter on the application object sees each event before the object it is meant for,
    // whichever window that is in. It works from here until the catcher is destroyed.
    ShortcutCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShortcutCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    int caught = 0;
    int ambiguous = 0;

protected:
    // Returning true ends the event here, so the action or button behind the key never runs; all
    // other events pass. The cast relies on the type check above it, as Qt uses QShortcutEvent for
    // this type.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        ++caught;
        ambiguous += static_cast<QShortcutEvent*>(event)->isAmbiguous() ? 1 : 0;
        return true;
    }
};

// The rows of the list as the dialog shows them.
std::vector<ShortcutRow> ShownRows(const QTableWidget& table)
{
    std::vector<ShortcutRow> rows;
    // The three columns fill the members of ShortcutRow in the order they are declared, so table
    // and struct must keep the same order. Every cell needs an item.
    for (int row = 0; row < table.rowCount(); ++row)
        rows.push_back({table.item(row, 0)->text(), table.item(row, 1)->text(), table.item(row, 2)->text()});
    return rows;
}

// Every key of the list, pressed in the window it names (a key of every
// window in each), reaches something there, and no key is listed twice for
// a window. The controls and actions are all enabled for it: a dimmed one's
// key works once the workflow enables it.
TEST_F(HelpMenu, EveryListedKeyWorksInItsWindowAndNoneIsListedTwice)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // The statistics and message windows are opened first, so that they exist when their keys are
    // listed and when they are looked up for the window list below.
    p().panel->findChild<QAction*>("actionQualityStatistics")->trigger();
    p().panel->findChild<QAction*>("actionMessages")->trigger();
    p().popup->show();
    p().panel->findChild<QAction*>("actionShortcuts")->trigger();
    auto* table = p().panel->findChild<QTableWidget*>("TABLEShortcuts");
    ASSERT_NE(table, nullptr);
    const std::vector<ShortcutRow> rows = ShownRows(*table);
    // The rows are copies, so the dialog can go. Left open, it could take the focus from the
    // windows under test.
    table->window()->close();

    const QString everyWindow = "Every window";
    std::set<std::pair<QString, QString>> seen;
    std::set<QString> everywhere;
    for (const ShortcutRow& row : rows) {
        if (row.window == everyWindow)
            everywhere.insert(row.keys);
        // Pairs of keys and window: the same keys may serve two windows, but not twice in one. A
        // key of every window clashes with any single window's, which the next loop checks.
        EXPECT_TRUE(seen.insert({row.keys, row.window}).second)
            << row.keys.toStdString() << " twice in " << row.window.toStdString();
    }
    for (const ShortcutRow& row : rows)
        EXPECT_TRUE(row.window == everyWindow || !everywhere.contains(row.keys))
            << row.keys.toStdString() << " of " << row.window.toStdString() << " is a key of every window too";

    for (QAction* action : p().panel->findChildren<QAction*>())
        action->setEnabled(true);
    // Installed only after the menu actions have opened their windows; from here on a key press is
    // counted and has no other effect.
    ShortcutCatcher catcher;
    const QList<QWidget*> windows{p().panel.get(), p().popup.get(), MessagesOf(p()), FindStatisticsWindow(*p().panel)};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // A disabled button does not answer to its mnemonic. This has to come before the keys are
        // pressed, window by window.
        for (QWidget* control : window->findChildren<QWidget*>())
            control->setEnabled(true);
        window->show();
        window->activateWindow();
        // The window itself: one beside PANEL counts as active while PANEL is.
        ASSERT_TRUE(ProcessEventsUntil([window] { return QApplication::activeWindow() == window; }, 10.0));
        int keys = 0;
        for (const ShortcutRow& row : rows) {
            if (row.window != window->windowTitle() && row.window != everyWindow)
                continue;
            ++keys;
            // Parsed in the same native form as the list was written. Only the first combination
            // is pressed, so a listed shortcut must consist of a single one.
            const QKeyCombination key = QKeySequence::fromString(row.keys, QKeySequence::NativeText)[0];
            const int before = catcher.caught;
            QWidget* focus = window->focusWidget();
            // Sent to the widget with the focus, as typing would be, or to the window itself when
            // nothing in it has the focus.
            QTest::keyClick(focus != nullptr ? focus : window, key.key(), key.keyboardModifiers());
            // Exactly one more event: a dead key adds none, and a key that fires twice adds two.
            EXPECT_EQ(catcher.caught, before + 1)
                << row.keys.toStdString() << " (" << row.what.toStdString() << ") does nothing here";
        }
        // The keys of every window are counted in each window, so only a larger number shows that
        // rows for this window were found at all.
        EXPECT_GT(keys, static_cast<int>(everywhere.size())) << "the window has keys of its own";
    }
    EXPECT_EQ(catcher.ambiguous, 0);
}

// The list opens with every column whole beside its scroll bar, and every
// row unless the screen is too low for them.
TEST_F(HelpMenu, TheListOpensShowingEveryColumn)
{
    SilentPty nobody;
    Start({nobody.device()});
    p().panel->findChild<QAction*>("actionShortcuts")->trigger();
    auto* table = p().panel->findChild<QTableWidget*>("TABLEShortcuts");
    ASSERT_NE(table, nullptr);
    QWidget* dialog = table->window();
    // The final size, column widths and scroll bars are settled only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    for (int column = 0; column < table->columnCount(); ++column) {
        // The viewport leaves out the vertical scroll bar, so a column partly behind the bar
        // counts as cut off.
        EXPECT_LE(table->columnViewportPosition(column) + table->columnWidth(column), table->viewport()->width())
            << "column " << column << " is cut off";
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString text = table->item(row, column)->text();
            // Strictly less, as a cell also needs some margin around its text.
            EXPECT_LT(table->fontMetrics().horizontalAdvance(text), table->columnWidth(column))
                << '"' << text.toStdString() << "\" is cut off";
        }
    }
    const int room = dialog->screen()->availableGeometry().height() - 40;  // a desktop panel and the title bar
    // Scrolling is accepted only in a dialog that already uses the height there is: with 1040 px
    // available the room is 1000, so a dialog 700 px high must show all rows, while one of 1000 px
    // may scroll.
    EXPECT_TRUE(!table->verticalScrollBar()->isVisible() || dialog->height() >= room)
        << "rows are hidden in a window of " << dialog->height() << " px with " << room << " px of room";
}

}  // namespace
}  // namespace tarnov::testing
