// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

#include "app/compare_dialog.h"
#include "files/parameter_file.h"
#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

// The rows' parameter names, those marked as differing or those shown.
std::vector<QString> Names(const QTableWidget& table, const std::function<bool(int row)>& which)
{
    // Collected in the table's row order, so a test can compare the result with a plain list. That
    // order does not depend on which parameter was changed first.
    std::vector<QString> names;
    for (int row = 0; row < table.rowCount(); ++row)
        if (which(row))
            names.push_back(table.item(row, 0)->text());
    return names;
}

// Drives the dialog through the program's menu action and finds its widgets by object name, so
// renaming a widget breaks these tests at run time and not when they are built.
class CompareSets : public ProgramTest {
protected:
    Program& StartOn(SimulatedSensor& sensor)
    {
        Start({sensor.device()});
        // The file dialog opens in proj_dir, so this keeps the tests' files in a directory of
        // their own.
        p().proj_dir = dir_.path().toStdString();
        return p();
    }

    // As from the Tools menu.
    CompareDialog& Open()
    {
        auto* action = p().panel->findChild<QAction*>("actionCompareSets");
        // An EXPECT, because an ASSERT returns without a value and cannot be used in a function
        // that returns a reference.
        EXPECT_NE(action, nullptr);
        action->trigger();
        auto* dialog = p().panel->findChild<CompareDialog*>("compareDialog");
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Needs an earlier Open(): the pointer found is used without a check.
    CompareDialog& dialog() { return *p().panel->findChild<CompareDialog*>("compareDialog"); }
    QTableWidget& table() { return *dialog().findChild<QTableWidget*>("compareTable"); }
    template <class Widget>
    Widget* Of(const char* name, const char* side)
    {
        // The two sides have the same widgets, told apart by the last letter of the name:
        // "compareCopy" and "B" give "compareCopyB".
        return dialog().findChild<Widget*>(QString::fromLatin1(name) + QLatin1String(side));
    }
    QString Message(const char* side) { return Of<QLabel>("compareMessage", side)->text(); }
    QString Summary() { return dialog().findChild<QLabel*>("compareSummary")->text(); }

    // As the user picks an item of a side's source ring (also the one shown).
    void Pick(const char* side, const QString& source)
    {
        QComboBox* ring = Of<QComboBox>("compareSource", side);
        const int index = ring->findText(source);
        ASSERT_GE(index, 0) << source.toStdString();
        ring->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, and does nothing at all if the item is already
        // shown. Emitting it here is what makes picking the same source again read it again.
        emit ring->activated(index);
    }

    // Picks the file source of side and chooses path in the file dialog it opens.
    void PickFile(const char* side, const QString& path)
    {
        auto seenDirectory = std::make_shared<QString>();
        // Registered before the pick that opens the dialog. The directory is held by a shared
        // pointer, so the callback can write it whenever it runs.
        WhenFileDialogOpens([path, seenDirectory](QFileDialog& fileDialog) {
            *seenDirectory = fileDialog.directory().absolutePath();
            fileDialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            // The cast is needed because accept() is protected in QFileDialog but public in
            // QDialog.
            static_cast<QDialog&>(fileDialog).accept();
        });
        Pick(side, "Parameter file…");
        ASSERT_TRUE(SettleDialogs());
        EXPECT_EQ(*seenDirectory, dir_.path()) << "the dialog of GET from a file, in proj_dir";
    }

    // An unknown name gives the row count, where the table has no item, so pass names the table is
    // known to hold.
    int Row(const QString& name)
    {
        const auto names = Names(table(), [](int) { return true; });
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    // Column 1 holds side A, column 2 side B; column 0 is the name and column 3 the mark for a
    // difference.
    QString Cell(const QString& name, int column) { return table().item(Row(name), column)->text(); }

    std::vector<QString> Differing()
    {
        return Names(table(), [this](int row) { return table().item(row, 3)->text() == "≠"; });
    }
    std::vector<QString> Shown()
    {
        return Names(table(), [this](int row) { return !table().isRowHidden(row); });
    }

    QString InDir(const QString& name) const { return dir_.filePath(name); }

private:
    // Deletes the directory and the files in it when the fixture goes.
    QTemporaryDir dir_;
};

// Cast to an unsigned type so that the count compares with sizes without a sign mismatch.
std::size_t CountOf(const std::vector<std::uint16_t>& codes, std::uint16_t command)
{
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), command));
}

TEST_F(CompareSets, OneModelessDialogFromTheToolsMenuThatReadsAgainWhenReopened)
{
    // One below the version at which word 15 changes its meaning, to check that the table names it
    // by the sensor's firmware.
    sim::SensorConfig firmware239;
    firmware239.softversion = 239;
    SimulatedSensor sensor(firmware239);
    StartOn(sensor);
    auto* action = p().panel->findChild<QAction*>("actionCompareSets");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+Shift+D"));
    // The whole list is compared, so adding or moving an entry of the Tools menu means changing
    // this test.
    EXPECT_EQ(p().panel->findChild<QMenu*>("MENUTools")->actions(),
              (QList<QAction*>{action, p().panel->findChild<QAction*>("actionQualityStatistics"),
                               p().panel->findChild<QAction*>("actionControlChart"),
                               p().panel->findChild<QAction*>("actionPublishMeasurements"),
                               p().panel->findChild<QAction*>("actionPlantView")}));

    sensor.server().ClearRequests();
    CompareDialog& first = Open();
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(first.isModal());
    // One request is enough: side A starts on the panels, which need no reading from the sensor,
    // and side B on RAM.
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::GetRam}));
    EXPECT_EQ(Message("A"), "Read from the panels");
    EXPECT_EQ(Message("B"), "Parameter-frame received! - Line Ok!");
    EXPECT_EQ(table().item(PNUM - 1, 0)->text(), "Delta tolerance") << "word 15 below firmware 240";
    EXPECT_EQ(Cell("Slope", 2), "1");
    EXPECT_EQ(Cell("Offset", 2), "0 µm");

    EXPECT_EQ(&Open(), &first) << "one dialog per program; an open one is only raised";
    // Opening it while it is visible reads nothing; just a reopening after a close does.
    EXPECT_EQ(CountOf(sensor.commands(), cmd::GetRam), 1u);

    first.reject();  // Close, Esc
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(&Open(), &first);
    EXPECT_EQ(CountOf(sensor.commands(), cmd::GetRam), 2u) << "reopened: both sides read again";
}

TEST_F(CompareSets, PanelsAgainstRamDifferInTheParametersChangedAndTheFilterShowsOnlyThose)
{
    SimulatedSensor sensor;
    auto& m = StartOn(sensor).main();
    Open();
    EXPECT_EQ(table().rowCount(), PNUM);
    EXPECT_EQ(Summary(), "The two sets are equal") << "the start-up's GET put RAM on the panels";
    EXPECT_TRUE(Differing().empty());
    EXPECT_EQ(table().item(PNUM - 1, 0)->text(), "Trigger mode") << "word 15 from firmware 240 on";

    // Changed behind the program's back, so the panels keep the old value until something reads
    // the sensor.
    Packet ram = sensor.ram();
    ram[0] = 650;
    sensor.setRam(ram);
    // Refreshes side B alone; side A still holds what it read from the panels.
    Click(Of<QPushButton>("compareRefresh", "B"));
    EXPECT_EQ(Differing(), std::vector<QString>{"Power"});
    EXPECT_EQ(Summary(), "1 of 16 parameters differs");
    EXPECT_EQ(Cell("Power", 1), QString::number(m.NUMPower->word()));
    EXPECT_EQ(Cell("Power", 2), "650");
    EXPECT_EQ(table().item(Row("Power"), 2)->toolTip(), "Packet word 0: 650 (0x028A)");
    EXPECT_NE(table().item(Row("Power"), 0)->background(), table().item(Row("Tolerance"), 0)->background());

    // Changing a panel does not update the dialog by itself; side A takes the new values with the
    // pick below.
    m.NUMTargetValue->setWord(1234);
    platform::SetRingValue(m.RINGEvalMode, 0);
    Pick("A", "Panels");  // picked again: read again
    EXPECT_EQ(Differing(), (std::vector<QString>{"Power", "Evaluation mode", "Target value"}));
    EXPECT_EQ(Summary(), "3 of 16 parameters differ");
    EXPECT_EQ(Cell("Evaluation mode", 1), "0 – left edge") << "as the ring shows it";

    Click(dialog().findChild<QCheckBox*>("compareOnlyDiffs"));
    EXPECT_EQ(Shown(), Differing());
    // The second click takes the filter off again, and the hidden rows must come back.
    Click(dialog().findChild<QCheckBox*>("compareOnlyDiffs"));
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(PNUM));
}

TEST_F(CompareSets, ReadingTheSensorLeavesTheParameterSetAndThePanelsAsTheyWere)
{
    SimulatedSensor sensor;
    auto& m = StartOn(sensor).main();
    m.NUMPower->setWord(777);  // edited, not yet sent
    // A copy of the whole set, so any field that reading the sensor overwrote would show.
    const ParameterSet before = p().params;
    const auto shown = RecordStatus(p());

    Open();
    Pick("A", "Sensor EEPROM");
    EXPECT_EQ(m.NUMPower->word(), 777);
    EXPECT_EQ(p().params, before);
    // The sensor's 500 on both sides, not the edited 777: neither side is the panels now.
    EXPECT_EQ(Cell("Power", 1), "500");
    EXPECT_EQ(Cell("Power", 2), "500");
    EXPECT_EQ(shown->back(), "Parameter-frame received! - Line Ok!") << "the outcome on the status line, as GET";
    EXPECT_EQ(m.TEXTStatus->text(), "Parameter-frame received! - Line Ok!");
}

TEST_F(CompareSets, EepromAgainstRamShowsWhatASendToRamChanged)
{
    SimulatedSensor sensor;
    auto& m = StartOn(sensor).main();
    Open();
    Pick("A", "Sensor EEPROM");
    EXPECT_EQ(Summary(), "The two sets are equal");

    m.NUMAverage->setWord(16);
    sensor.server().ClearRequests();
    Click(m.BTNSend);  // RAM is the target
    // The sensor logs a request before it stores it, so wait for the stored value itself before
    // reading it back.
    ASSERT_TRUE(ProcessEventsUntil([&] { return sensor.ram()[14] == 16; }));
    // Both sides still hold values from before the send, so each is picked again.
    Pick("A", "Sensor EEPROM");
    Pick("B", "Sensor RAM");

    EXPECT_EQ(Differing(), std::vector<QString>{"Averaging"});
    EXPECT_EQ(Cell("Averaging", 1), "4");
    EXPECT_EQ(Cell("Averaging", 2), "16");
    // The order shows that each pick sent one request of its own, A before B.
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{cmd::SendRam, cmd::GetEeprom, cmd::GetRam}));
}

TEST_F(CompareSets, RefusedFileShowsWhyAndGoodFileComparesAndCopiesOntoThePanels)
{
    SimulatedSensor sensor;
    auto& m = StartOn(sensor).main();
    Packet file = sensor.ram();
    file[0] = 900;
    file[8] = 321;
    const std::string good = WriteParameterFile(file);
    {
        // The block closes both files at its end, so their contents are written out before the
        // dialog reads them.
        QFile shortFile(InDir("short.dat"));
        ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
        // Each number takes seven characters here, so this keeps 15 of the 16.
        shortFile.write(good.substr(0, 7 * 15).c_str());
        QFile goodFile(InDir("good.dat"));
        ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
        goodFile.write(good.c_str());
    }
    Open();
    QPushButton* copyB = Of<QPushButton>("compareCopy", "B");
    EXPECT_TRUE(copyB->isEnabled()) << "RAM has values";
    EXPECT_FALSE(Of<QPushButton>("compareCopy", "A")->isEnabled()) << "the panels onto themselves";

    PickFile("B", InDir("short.dat"));
    EXPECT_EQ(Message("B"), "Parameter file \"" + InDir("short.dat") + "\" refused: it holds only 15 of the 16 numbers");
    EXPECT_EQ(Cell("Power", 2), "no values");
    EXPECT_EQ(table().item(Row("Power"), 2)->toolTip(), Message("B"));
    // A side without values gives no differences; the summary says why there is nothing to
    // compare.
    EXPECT_TRUE(Differing().empty());
    EXPECT_EQ(Summary(), "Nothing to compare: set B has no values");
    EXPECT_FALSE(copyB->isEnabled());

    PickFile("B", InDir("good.dat"));
    EXPECT_EQ(Message("B"), "Parameter file \"" + InDir("good.dat") + "\" loaded");
    EXPECT_EQ(Differing(), (std::vector<QString>{"Power", "Target value"}));
    EXPECT_EQ(table().horizontalHeaderItem(2)->text(), "B: good.dat");
    ASSERT_TRUE(copyB->isEnabled());

    Click(copyB);
    EXPECT_EQ(m.NUMPower->word(), 900);
    EXPECT_EQ(m.NUMTargetValue->word(), 321);
    // The copy reaches the parameter set as well as the fields on the panel.
    EXPECT_EQ(p().params.power, 900);
    EXPECT_EQ(m.TEXTStatus->text(), "Parameter set of file \"" + InDir("good.dat") + "\" copied to the panels");
    EXPECT_EQ(Summary(), "The two sets are equal") << "the panels' side read again after the copy";
}

TEST_F(CompareSets, SilentSensorTimesOutOnItsSideOnlyAndAReopenDuringTheWaitReadsNothingMore)
{
    SimulatedSensor sensor;
    StartOn(sensor);
    sim::Faults silence;
    // No answers from here on. Set after StartOn, since the start-up needs its replies.
    silence.silentAfter = 0;
    sensor.server().SetFaults(silence);
    sensor.server().ClearRequests();
    // Hidden and opened again while B waits for its reply: no read may start inside that wait.
    WhenReady([&] { return !sensor.requests().empty(); },
              [&] {
                  // Runs from inside the Open() below, which is still waiting for the reply at
                  // this point.
                  dialog().reject();
                  Open();
              });

    Open();
    EXPECT_EQ(Message("A"), "Read from the panels");
    EXPECT_EQ(Message("B"), "Timeout-RS-232...");
    EXPECT_EQ(Cell("Power", 1), QString::number(p().main().NUMPower->word()));
    EXPECT_EQ(Cell("Power", 2), "no values");
    EXPECT_EQ(Summary(), "Nothing to compare: set B has no values");
    EXPECT_FALSE(Of<QPushButton>("compareCopy", "B")->isEnabled());
    EXPECT_EQ(p().main().TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_TRUE(dialog().isVisible());
    // Without a guard in the dialog, the reopen would have added a second GetRam.
    EXPECT_EQ(sensor.commands(), std::vector<std::uint16_t>{cmd::GetRam});
}

// The file dialog lets run mode go on while it is open: it measures on
// until the file is taken.
TEST_F(CompareSets, WhileALiveModeRunsTheSensorIsReadBetweenMeasurementsAndAFileIsChosenAsItGoesOn)
{
    SimulatedSensor sensor;
    StartOn(sensor);
    Packet file = sensor.ram();
    file[0] = 444;
    {
        QFile goodFile(InDir("a.dat"));
        ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly));
        goodFile.write(WriteParameterFile(file).c_str());
    }
    // Opened before the log is cleared, so the GetRam of the opening is not counted below.
    Open();
    AnswerMeasurements(sensor, 1000);
    sensor.server().ClearRequests();
    std::size_t atOpen = 0;
    std::size_t atChoice = 0;
    const QString path = InDir("a.dat");
    WhenFileDialogOpens([&](QFileDialog& fileDialog) {
        atOpen = CountOf(sensor.commands(), cmd::Measurement);
        // Five more measurements after the dialog opened prove that run mode was not held up by
        // it.
        WhenReady([&] { return CountOf(sensor.commands(), cmd::Measurement) >= atOpen + 5; },
                  [&, dialog = &fileDialog] {
                      // The dialog is captured as a pointer of its own, because the callback whose
                      // parameter it was has returned by then.
                      atChoice = CountOf(sensor.commands(), cmd::Measurement);
                      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
                      static_cast<QDialog*>(dialog)->accept();
                  });
    });
    // Set up before the click on BTNRun, which does not return until run mode has ended.
    WhenReady([&] { return CountOf(sensor.commands(), cmd::Measurement) >= 2; },
              [&] {
                  Click(Of<QPushButton>("compareRefresh", "B"));
                  Pick("A", "Parameter file…");
                  // Stops run mode once the file is loaded, which lets the click on BTNRun return.
                  WhenReady([&] { return Message("A").endsWith("loaded"); },
                            [&] { QTest::mousePress(p().main().BTNStop, Qt::LeftButton); });
              });
    Click(p().main().BTNRun);  // returns when run mode has ended

    EXPECT_EQ(Message("B"), "Parameter-frame received! - Line Ok!");
    EXPECT_EQ(Cell("Power", 2), QString::number(sensor.ram()[0])) << "B holds the GET reply, not a measurement";
    EXPECT_EQ(Message("A"), "Parameter file \"" + path + "\" loaded");
    EXPECT_EQ(Cell("Power", 1), "444");
    EXPECT_GE(atChoice, atOpen + 5) << "run mode measured while the dialog was open";
    // Just the refresh of B read the sensor; choosing a file for A sent nothing.
    EXPECT_EQ(CountOf(sensor.commands(), cmd::GetRam), 1u);
    EXPECT_EQ(sensor.server().Overlaps(), 0);
}

}  // namespace
}  // namespace tarnov::testing
