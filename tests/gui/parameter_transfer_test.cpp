// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ui/ring.h"
#include "program_fixture.h"

namespace tarnov::testing {
namespace {

using ParameterTransfer = ProgramTest;

// Types a value into a numeric field as a user does: select, type, Enter.
void Enter(QAbstractSpinBox* field, const QString& text)
{
    // Selecting the old text makes the typed digits replace it instead of being inserted into it.
    // Return then makes the spin box take the value, as tabbing away would.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// SEND gets no reply, so a test cannot tell from the program when the sensor has the request; this
// keeps events running until the newest logged command is the expected one. The empty check comes
// first because back() on an empty list is undefined.
bool ReceivedCommand(SimulatedSensor& sensor, std::uint16_t command)
{
    return ProcessEventsUntil([&] {
        const auto codes = sensor.commands();
        return !codes.empty() && codes.back() == command;
    });
}

TEST_F(ParameterTransfer, SendToEepromCarriesThePanelsValuesAndLeavesRamAlone)
{
    SimulatedSensor sensor;
    Start({sensor.device()});
    // Copied before anything is sent, to show afterwards that writing the EEPROM did not touch the
    // RAM.
    const Packet ramBefore = sensor.ram();
    auto& m = p().main();

    Click(m.RBTEeprom);
    Enter(m.NUMPower, "700");
    Enter(m.NUMTargetValue, "1234");
    p().pop().NUMCalSlope->setFloatValue(1023.0f / 1024.0f);
    // Drops the requests of the start-up, so that the last one logged below is the SEND.
    sensor.server().ClearRequests();
    Click(m.BTNSend);

    // SEND goes out as command 3 for the EEPROM and as 1 for RAM, as the port change test shows.
    ASSERT_TRUE(ReceivedCommand(sensor, 3));
    const Frame sent = sensor.requests().back();
    EXPECT_EQ(ReadWord(sent, 0), 0x0055);
    // The parameters start at byte 4 with two bytes each, so word n lies at 4 + 2 * n: the target
    // value, word 8, at byte 20 and the slope, word 12, at byte 28.
    EXPECT_EQ(ReadWord(sent, 4), 700);
    EXPECT_EQ(ReadWord(sent, 4 + 2 * 8), 1234);
    EXPECT_EQ(ReadWord(sent, 4 + 2 * 12), 1023) << "the shown slope reads back without loss";
    // The sensor logs a request before it stores it; SEND has no reply to wait for.
    EXPECT_TRUE(ProcessEventsUntil([&] { return sensor.eeprom()[0] == 700; })) << sensor.eeprom()[0];
    // Compared after the EEPROM has changed, when the sensor has dealt with the request; earlier,
    // an unchanged RAM would prove nothing.
    EXPECT_EQ(sensor.ram(), ramBefore);
    EXPECT_EQ(m.TEXTStatus->text(), "Line Ok!");
}

TEST_F(ParameterTransfer, GetFromRamOrEepromShowsThatStore)
{
    SimulatedSensor sensor;
    Packet eeprom = sensor.eeprom();
    // Makes the two stores differ in their first word, so the power shown tells which one was
    // read. The model is changed before the program starts.
    eeprom[0] = 321;
    sensor.server().WithModel([&](sim::SensorModel& model) { model.setEeprom(eeprom); });
    Start({sensor.device()});
    auto& m = p().main();
    ASSERT_EQ(m.NUMPower->word(), sensor.ram()[0]);

    Click(m.RBTEeprom);
    sensor.server().ClearRequests();
    Click(m.BTNGet);
    // Exactly one request, command 4. Reading RAM below uses command 2, and the log is not cleared
    // in between, so just its last entry is checked there.
    EXPECT_EQ(sensor.commands(), (std::vector<std::uint16_t>{4}));
    EXPECT_EQ(m.NUMPower->word(), 321);
    EXPECT_EQ(m.TEXTStatus->text(), "Parameter-frame received! - Line Ok!");

    Click(m.RBTRam);
    Click(m.BTNGet);
    EXPECT_EQ(sensor.commands().back(), 2);
    EXPECT_EQ(m.NUMPower->word(), sensor.ram()[0]);
}

TEST_F(ParameterTransfer, GetWithoutAnswerTimesOutAndShowsTheSetAgain)
{
    // A port that opens but never answers, so the GET has to run into its timeout.
    SilentPty nobody;
    Start({nobody.device()});
    auto& m = p().main();
    const auto power = m.NUMPower->word();
    Click(m.BTNGet);
    EXPECT_EQ(m.TEXTStatus->text(), "Timeout-RS-232...");
    EXPECT_EQ(m.NUMPower->word(), power);
}

TEST_F(ParameterTransfer, RadioButtonsKeepExactlyOneSelected)
{
    SilentPty nobody;
    UsePorts({nobody.device()});
    Program program;
    StartProgram(program);
    auto& m = program.main();
    // Read afresh on each call, in the order RAM, EEPROM, file. Comparing the three together
    // catches both no button and two buttons being checked.
    const auto selected = [&] {
        return std::vector<bool>{m.RBTRam->isChecked(), m.RBTEeprom->isChecked(), m.RBTFile->isChecked()};
    };
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));

    Click(m.RBTFile);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(program.target, DATFILE);

    Click(m.RBTFile);  // the chosen one stays chosen
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(program.target, DATFILE);

    Click(m.RBTRam);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(program.target, RAM);
}

TEST_F(ParameterTransfer, PortChangeRepeatsTheSetUpAndAddressesRamAgain)
{
    SimulatedSensor first;
    sim::SensorConfig other;
    // Differs from the default sensor so that the values checked below must have been read from
    // the second one.
    other.ccdtype = 104;
    other.ccdmaxpixel = 1536;
    other.ccdvirtpixel = 4096;
    SimulatedSensor second(other);
    Start({first.device(), second.device()});
    auto& m = p().main();
    Click(m.RBTEeprom);

    // The key goes to the focused drop-down, where Down moves from the first port to the second,
    // as a user would do it.
    m.DropDCom->setFocus();
    QTest::keyClick(m.DropDCom, Qt::Key_Down);  // picks port 2

    EXPECT_EQ(p().link.line.com(), 2);
    // The whole set-up runs again on the new port. Its third command, 2, is the GET from RAM that
    // resets the target.
    EXPECT_EQ(second.commands(), (std::vector<std::uint16_t>{5, 10, 2, 7}));
    EXPECT_FALSE(platform::IsComOpen(1));
    EXPECT_EQ(p().target, RAM) << "the set-up's GET made RAM the target";
    EXPECT_TRUE(m.RBTEeprom->isChecked()) << "the radio buttons are left as they were";
    EXPECT_EQ(p().sensor.ccdtype, 104);
    // Type 104 counts 512 as slope 1.0, where the file tests divide by 1024; the old scale would
    // show 0.5 here.
    EXPECT_FLOAT_EQ(p().pop().NUMCalSlope->floatValue(), 1.0f) << "slope 512 of 512 for type 104";

    second.server().ClearRequests();
    Click(m.BTNSend);
    // Command 1 although the EEPROM button is still checked: SEND follows the target, not the
    // button.
    ASSERT_TRUE(ReceivedCommand(second, 1)) << "SEND goes to RAM after the port change";
}

}  // namespace
}  // namespace tarnov::testing
