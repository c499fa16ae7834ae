// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/sensor_process.h"

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace tarnov::bench {
namespace {

// Runs the simulated sensor as a child process: the constructor blocks until its first line of
// output gives the device path, and Stop ends it, by force if it does not go when asked.
// StopAndCountOverlaps and the destructor both stop it and then drain its standard error, so what
// the first one reads is gone for the other.
constexpr int kStartMilliseconds = 5000;

}  // namespace

SensorProcess::SensorProcess(const QStringList& options)
{
    process_.setProgram(QStringLiteral(TARNOV_SENSOR_SIM));
    process_.setArguments(options);
    process_.setProcessChannelMode(QProcess::SeparateChannels);  // its last word, the overlaps, is read
    // A bench that crashes or is interrupted takes its sensor with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(kStartMilliseconds))
        throw std::runtime_error("cannot start " TARNOV_SENSOR_SIM);
    // Output may arrive in pieces, so this waits for a whole line; the limit applies to each wait,
    // not to their sum.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(kStartMilliseconds))
            throw std::runtime_error(TARNOV_SENSOR_SIM " printed no device path");
    device_ = process_.readLine().trimmed().toStdString();
}

SensorProcess::~SensorProcess()
{
    Stop();
    std::fputs(process_.readAllStandardError().constData(), stderr);
}

void SensorProcess::Stop()
{
    // Lets the destructor call this again after StopAndCountOverlaps.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(kStartMilliseconds)) {
        process_.kill();
        process_.waitForFinished(kStartMilliseconds);
    }
}

int SensorProcess::StopAndCountOverlaps()
{
    Stop();
    for (const QByteArray& line : process_.readAllStandardError().split('\n'))
        if (line.startsWith("overlaps: "))
            return line.mid(10).trimmed().toInt();
    return -1;
}

}  // namespace tarnov::bench
