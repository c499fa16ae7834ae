// SPDX-License-Identifier: GPL-3.0-or-later
// What every read of this folder shares: a regular file looked at before it
// is opened and opened without blocking, one read that never waits, and the
// system's reasons in words. For file_io and chunked_read only.
#pragma once

#include <QString>

namespace tarnov {

// strerror's words for an errno value.
QString SystemReason(int error);

// "it is a directory, not a regular file" for a stat mode that is no regular file.
QString NotRegular(unsigned mode);

// Opens path for reading when it is a regular file, before and after the
// open (another file may have been put in its place in between), without
// blocking; its size and permission bits (07777) from the open descriptor.
// The descriptor, or -1 with the reason.
int OpenRegularForReading(const QString& path, QString& error, qint64& size, unsigned& permissions);

// Up to most bytes from fd into `into`: the count, 0 at the end, or -1 with
// the reason, also for a file that has nothing to give yet (it would wait).
qint64 ReadOnce(int fd, char* into, qint64 most, QString& error);

}  // namespace tarnov
