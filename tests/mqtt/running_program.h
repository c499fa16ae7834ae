// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a program run beside the test (tarnovctl, openssl), whose
// output the test reads as it comes and whose end it waits for or forces.
#pragma once

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <functional>
#include <string>

namespace tarnov::testing {

class RunningProgram {
public:
    RunningProgram(const QString& program, const QStringList& args,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
        : command_((program + " " + args.join(' ')).toStdString())
    {
        process_.setProcessEnvironment(environment);
        process_.start(program, args);
        process_.waitForStarted(10000);
    }
    ~RunningProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // Reads what came until seen() holds for standard output and standard
    // error, the program ends or limit passes. True when seen() held.
    bool WaitFor(const std::function<bool(const std::string& out, const std::string& err)>& seen,
                 std::chrono::seconds limit = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!seen(Out(), Err())) {
            if (process_.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > until)
                return seen(Out(), Err());
            process_.waitForReadyRead(50);
        }
        return true;
    }

    bool WaitForError(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60))
    {
        return WaitFor([&text](const std::string&, const std::string& err) { return err.find(text) != err.npos; },
                       limit);
    }

    // The exit status once it ended by itself, -1 when it did not in time
    // or was ended by a signal.
    int Finish(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        if (!process_.waitForFinished(static_cast<int>(std::chrono::milliseconds(limit).count()))) {
            process_.kill();
            process_.waitForFinished(5000);
            return -1;
        }
        Out(), Err();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    bool Running() const { return process_.state() == QProcess::Running; }
    // Only while it runs: the id of a program that ended is 0, and a signal
    // to 0 would go to the whole test's process group.
    void Signal(int signal)
    {
        if (const qint64 pid = process_.processId(); pid > 0)
            ::kill(static_cast<pid_t>(pid), signal);
    }

    const std::string& Out()
    {
        out_ += process_.readAllStandardOutput().toStdString();
        return out_;
    }
    const std::string& Err()
    {
        err_ += process_.readAllStandardError().toStdString();
        return err_;
    }
    const std::string& command() const { return command_; }

private:
    QProcess process_;
    std::string command_;
    std::string out_;
    std::string err_;
};

}  // namespace tarnov::testing
