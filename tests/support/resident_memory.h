// SPDX-License-Identifier: GPL-3.0-or-later
// The process's resident memory, for tests that check it stays flat while
// something from outside is handled.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tarnov::testing {

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0;
    std::int64_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The most this process has had resident so far (VmHWM): a read that took a
// whole huge file shows here even after its memory was freed again.
inline double PeakResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return 0.0;
}

// The most any child program this process waited for had resident.
inline double PeakResidentMegabytesOfChildren()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// AddressSanitizer keeps freed memory in quarantine, a few hundred megabytes
// of it, so in that build resident memory tells nothing of a leak or a
// runaway read (which it reports in its own way).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryTells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kResidentMemoryTells = false;
#else
inline constexpr bool kResidentMemoryTells = true;
#endif
#else
inline constexpr bool kResidentMemoryTells = true;
#endif

}  // namespace tarnov::testing
