// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/pty_end.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace tarnov::sim {

// Opens a pseudo-terminal master, records its slave's path and owns the descriptor until close()
// or destruction.
PtyEnd::PtyEnd()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::array<char, 128> name{};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name.data(), name.size()) != 0) {
        // The destructor does not run when the constructor throws, so the master is released here.
        close();
        throw std::runtime_error("no pseudo-terminal to be had");
    }
    device_ = name.data();
}

PtyEnd::~PtyEnd()
{
    close();
}

void PtyEnd::close()
{
    if (master_ >= 0)
        ::close(master_);
    // Makes a second close() harmless.
    master_ = -1;
}

}  // namespace tarnov::sim
