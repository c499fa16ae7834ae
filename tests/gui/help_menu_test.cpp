// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QTableWidget>

#include <qcustomplot.h>

#include "app/help_menu.h"
#include "app/keyboard_shortcuts.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using HelpMenu = ProgramTest;

// Opens the help menu's dialogs through their actions and checks what they say. The version test
// looks for its parts in the text of the About box. The shortcut test lists the keys of both
// windows, changes labels, adds a shortcut and lists them again, so a list fixed in advance would
// fail. This helper looks one row up in such a list.
bool Lists(const std::vector<ShortcutRow>& rows, const QString& keys, const QString& what)
{
    // The keys must match in full, the description only at its start, so a row may say more than
    // the test asks for.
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
    // With plain text the box shows exactly the string that is searched below, with no markup in
    // between.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    for (const char* part : {TARNOV_VERSION, QT_VERSION_STR, QCUSTOMPLOT_VERSION_STR, "QSerialPort", "GPL-3.0-or-later", "Build: "})
        EXPECT_TRUE(box->text().contains(QString::fromUtf8(part))) << part << " in " << box->text().toStdString();
}

TEST_F(HelpMenu, ShortcutsAreReadFromTheLiveWidgetsAndActions)
{
    SilentPty nobody;
    Start({nobody.device()});
    const auto before = LiveShortcuts({p().panel.get(), p().popup.get()});
    EXPECT_TRUE(Lists(before, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D).toString(QKeySequence::NativeText),
                      "Compare parameter sets"));
    EXPECT_TRUE(Lists(before, "F1", "Keyboard shortcuts"));
    // Taken from the button's present label, so the test does not depend on which letter GET uses.
    const QKeySequence getKeys = QKeySequence::mnemonic(p().main().BTNGet->text());
    ASSERT_FALSE(getKeys.isEmpty()) << "GET has a mnemonic";
    EXPECT_TRUE(Lists(before, getKeys.toString(QKeySequence::NativeText), "GET"));

    // What the windows answer to now, not what they answered to when the list was written.
    p().main().BTNGet->setText("Fe&tch");
    // The ampersand marks the letter: this label must be listed as "Fit quickly" under Alt+Q,
    // without the ampersand.
    p().pop().ButtonDoFit->setText("Fit &quickly");
    // The panel owns the shortcut and deletes it. Its what's-this text is what the list shows as
    // the description.
    auto* extra = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), p().panel.get());
    extra->setWhatsThis("Extra shortcut");
    const auto after = LiveShortcuts({p().panel.get(), p().popup.get()});
    EXPECT_TRUE(Lists(after, "Alt+T", "Fetch"));
    // The old key must be gone as well, otherwise the list would only have grown.
    EXPECT_FALSE(Lists(after, getKeys.toString(QKeySequence::NativeText), "GET"));
    EXPECT_TRUE(Lists(after, "Alt+Q", "Fit quickly"));
    EXPECT_TRUE(Lists(after, "Ctrl+F12", "Extra shortcut"));

    // Opened after the second list was taken, so the table can be compared with it row for row in
    // number.
    p().panel->findChild<QAction*>("actionShortcuts")->trigger();
    auto* table = p().panel->findChild<QTableWidget*>("TABLEShortcuts");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), static_cast<int>(after.size()));
    // The dialog was found among the panel's children and is still open, yet the list must not
    // have grown by its buttons.
    EXPECT_EQ(LiveShortcuts({p().panel.get(), p().popup.get()}).size(), after.size())
        << "an open dialog's own buttons are not the panel's keys";
}

}  // namespace
}  // namespace tarnov::testing
