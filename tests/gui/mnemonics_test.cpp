// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+letter reaches one control in each window: a letter shared by two
// would only move the focus between them and press neither.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>

#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using Mnemonics = ProgramTest;

// Letter → what carries it, for every text in the window that Alt reaches.
std::multimap<QString, QString> LettersOf(QWidget& window)
{
    // A multimap, because letters that occur twice are what the test looks for; a map would keep
    // only the first owner.
    std::multimap<QString, QString> letters;
    const auto note = [&](const QString& text, const QString& owner) {
        // Gives Alt+letter for the character after a single "&" and an empty sequence for a text
        // without one.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            letters.emplace(key.toString(), owner + " \"" + text + "\"");
    };
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        note(button->text(), button->objectName());
    // A label's letter moves the focus to its buddy; without a buddy it does nothing, so such
    // labels do not count.
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy())
            note(label->text(), label->objectName());
    for (QGroupBox* group : window.findChildren<QGroupBox*>())
        note(group->title(), group->objectName());
    // Only the titles on the bar are noted, not the entries inside the menus, which take their
    // letters once the menu is open.
    for (QMenuBar* bar : window.findChildren<QMenuBar*>())
        for (QAction* menu : bar->actions())
            note(menu->text(), "menu");
    return letters;
}

TEST_F(Mnemonics, EachLetterReachesOneControlInItsWindow)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Each window is judged by itself, so the same letter may serve in both.
    for (QWidget* window : {static_cast<QWidget*>(p().panel.get()), static_cast<QWidget*>(p().popup.get())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const auto letters = LettersOf(*window);
        // Guards against passing because no letters were found at all.
        EXPECT_GT(letters.size(), 5u);
        // upper_bound jumps to the next different letter, so a shared letter is reported once,
        // with all its owners.
        for (auto it = letters.begin(); it != letters.end(); it = letters.upper_bound(it->first)) {
            if (letters.count(it->first) == 1)
                continue;
            std::string owners;
            for (auto [from, to] = letters.equal_range(it->first); from != to; ++from)
                owners += " " + from->second.toStdString();
            ADD_FAILURE() << it->first.toStdString() << " is shared by" << owners;
        }
    }
}

}  // namespace
}  // namespace tarnov::testing
