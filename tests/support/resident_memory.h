// SPDX-License-Identifier: GPL-3.0-or-later
// The process's resident memory, for tests that check it stays flat while
// something from outside is handled.
#pragma once

#include <unistd.h>

#include <fstream>

namespace tarnov::testing {

inline double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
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
