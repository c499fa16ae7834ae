// SPDX-License-Identifier: GPL-3.0-or-later
// A whole program on real panels (offscreen), started against given ports.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "platform/io/com_services.h"
#include "support/simulated_sensor.h"

namespace tarnov::testing {

// A mouse click near the left end of a button, where radio buttons and check
// boxes take clicks too.
inline void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Every text shown on the status line from now on.
inline std::shared_ptr<std::vector<std::string>> RecordStatus(Program& p)
{
    auto shown = std::make_shared<std::vector<std::string>>();
    p.link.statusSink = [shown, show = p.link.statusSink](const std::string& text) {
        shown->push_back(text);
        show(text);
    };
    return shown;
}

// File dialogs that WhenFileDialogOpens is to answer and has not yet.
inline int& UnansweredFileDialogs()
{
    static int unanswered = 0;
    return unanswered;
}

// Runs act on the next file dialog once it is open; the dialog opens and
// returns at once, or opens inside an action that waits for the line, so
// this polls from a timer. SettleDialogs waits for it.
inline void WhenFileDialogOpens(const std::function<void(QFileDialog&)>& act, int triesLeft = 300,
                                bool counted = false)
{
    if (!counted)
        ++UnansweredFileDialogs();
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            act(*dialog);
            --UnansweredFileDialogs();
        } else if (triesLeft > 0) {
            WhenFileDialogOpens(act, triesLeft - 1, true);
        } else {
            --UnansweredFileDialogs();
        }
    });
}

// Processes events until every dialog WhenFileDialogOpens was to answer has
// been answered and no dialog is open any more (a question asked after the
// choice included); false if that took longer than seconds.
inline bool SettleDialogs(double seconds = 5.0)
{
    return ProcessEventsUntil(
        [] { return UnansweredFileDialogs() == 0 && QApplication::activeModalWidget() == nullptr; }, seconds);
}

// Runs action once condition holds, from inside whatever loop is running
// (a live mode's, a wait's). The timer belongs to owner (the application
// unless told), so one whose condition never came is freed with it.
inline void WhenReady(std::function<bool()> condition, std::function<void()> action,
                      QObject* owner = QCoreApplication::instance())
{
    auto* timer = new QTimer(owner);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, condition, action] {
        if (!condition())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

class ProgramTest : public ::testing::Test {
protected:
    // Port 1 is the first device; start-up runs on it.
    Program& Start(const std::vector<std::string>& devices)
    {
        UsePorts(devices);
        return StartOnPortDirectory();
    }

    // Start-up on port 1 of the port directory as it is set up already, or
    // on the remembered port.
    Program& StartOnPortDirectory(PortMemory memory = PortMemory::Ignore)
    {
        program_ = std::make_unique<Program>();
        program_->link.line.replyLimit = replyLimit;
        StartProgram(*program_, memory);
        return *program_;
    }

    // The program ends as between two runs: its ports closed, the port
    // directory kept.
    void EndProgram()
    {
        if (program_)
            platform::CloseCom(program_->link.line.com());
        for (int port = 1; port <= 4; ++port)
            platform::CloseCom(port);
        platform::SetPortLostHandler(nullptr);
        program_.reset();
    }

    void TearDown() override
    {
        EndProgram();
        platform::SetPortDirectory({});
    }

    Program& p() { return *program_; }

    // The line's reply limit from start-up on: a test of what a time-out
    // does may make it short, so that it does not wait out 1.5 s each time.
    double replyLimit = TIMEOUT;

private:
    std::unique_ptr<Program> program_;
};

}  // namespace tarnov::testing
