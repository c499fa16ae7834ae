// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/child_run.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnov::bench {
namespace {

// Joins the two parts of a timeval, whole seconds and microseconds: 2 s and 500000 µs give 2.5.
double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Between fork and exec only calls that are safe in a child of a threaded process.
[[noreturn]] void ExecChild(const std::string& program, char* const* argv, const std::string& errorFile)
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a bench that is interrupted takes it along
    const int out = ::open("/dev/null", O_WRONLY);
    // Truncated on opening, so that text from an earlier run into the same file is not read back
    // as this one's.
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
        ::_exit(127);
    ::execv(program.c_str(), argv);
    ::_exit(127);
}

}  // namespace

ChildRun RunToEnd(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile)
{
    // The argument pointers below point into these strings, so words must stay unchanged until the
    // child has called execv. All of it is built before the fork, because the child must not
    // allocate.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + program);
    if (pid == 0)
        ExecChild(program, argv.data(), errorFile);
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then simply repeated. wait4 hands over the usage
    // of this one child, where getrusage would add up all children waited for so far.
    while (::wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::runtime_error("lost " + program);
    ChildRun run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // For example, 50000 KiB are 51.2 MB.
    run.peakResidentMegabytes = static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6;  // given in KiB
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standardError = FileText(errorFile);
    // ExecChild leaves with 127 when the redirection or the exec fails, so that status becomes an
    // exception and never reaches the caller.
    if (run.exitStatus == 127)
        throw std::runtime_error("cannot run " + program + ": " + run.standardError);
    return run;
}

}  // namespace tarnov::bench
