/*
 * Holds the master end of a new pseudo-terminal open without reading or writing it, and hands out
 * the slave's path, so a program can open that device yet gets no reply.
 */
#include "bench/silent_line.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace tarnov::bench {

SilentLine::SilentLine()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::array<char, 128> name{};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name.data(), name.size()) != 0)
        throw std::runtime_error("no pty for the silent line");
    device_ = name.data();
}

SilentLine::~SilentLine()
{
    if (master_ >= 0)
        ::close(master_);
}

}  // namespace tarnov::bench
