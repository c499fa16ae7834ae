// SPDX-License-Identifier: GPL-3.0-or-later
// Places for file tests: a tiny file system that is full or read-only, and
// the files no save or load should take for a regular file (a FIFO, a
// device, a directory, a huge sparse file).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnov::testing {

enum class DiskTrouble { Full, ReadOnly };

inline const char* Name(DiskTrouble trouble)
{
    return trouble == DiskTrouble::Full ? "full disk" : "read-only directory";
}

// The reason a save into the troubled place must give.
inline std::string Reason(DiskTrouble trouble)
{
    if (trouble == DiskTrouble::Full)
        return "No space left on device";
    return ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
}

// A 64 KiB tmpfs over a temporary directory (root only), which the test
// fills to the last byte or remounts read-only once its old files are in
// place. Without root a read-only directory is one without write permission,
// and a full disk cannot be had.
class SmallFileSystem {
public:
    SmallFileSystem()
    {
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", Native(dir_.path()).constData(), "tmpfs", 0, "size=64k,mode=0777") == 0;
            mountError_ = mounted_ ? 0 : errno;
        }
    }
    ~SmallFileSystem() { Release(); }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Why trouble cannot be made here, or "" when it can.
    std::string Unavailable(DiskTrouble trouble) const
    {
        if (trouble == DiskTrouble::Full && !mounted_)
            return ::geteuid() == 0 ? "mounting a tmpfs failed: " + std::string(std::strerror(mountError_))
                                    : "a full disk needs root (to mount a small tmpfs)";
        return {};
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Fills what is left with one file, to the last byte, leaving room for
    // `pages` pages of 4 KiB.
    void Fill(int pages = 0) const
    {
        const int fd = ::open(Native(path("filler")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        static const char block[4096] = {};
        off_t size = 0;
        for (std::size_t chunk : {sizeof block, std::size_t{1}}) {
            for (ssize_t n; (n = ::write(fd, block, chunk)) > 0;)
                size += n;
        }
        EXPECT_EQ(errno, ENOSPC);
        if (pages > 0) {
            ASSERT_EQ(::ftruncate(fd, size - 4096 * pages), 0);
        }
        ::close(fd);
    }

    void Trouble(DiskTrouble trouble) const
    {
        if (trouble == DiskTrouble::Full) {
            Fill();
        } else if (mounted_) {
            ASSERT_EQ(::mount(nullptr, Native(dir_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
                << std::strerror(errno);
        } else {
            ASSERT_EQ(::chmod(Native(dir_.path()).constData(), 0555), 0);
        }
    }

    // Every name in the directory but the filler: a failed save leaves no temporary file.
    QStringList Names() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    static QByteArray Native(const QString& path) { return QFile::encodeName(path); }

    void Release()
    {
        ::chmod(Native(dir_.path()).constData(), 0700);
        if (mounted_)
            ::umount2(Native(dir_.path()).constData(), MNT_DETACH);
        mounted_ = false;
    }

    QTemporaryDir dir_;
    bool mounted_ = false;
    int mountError_ = 0;
};

// Runs check(c, trouble, place) for every case c in a new place of each
// trouble, traced by the case's `what` and the trouble. Returns why the
// cases that could not run did not ("" when all ran), for a GTEST_SKIP.
template <class Case, class Check>
std::string InEachTroubledPlace(const std::vector<Case>& cases, Check check)
{
    std::string skipped;
    for (const DiskTrouble trouble : {DiskTrouble::Full, DiskTrouble::ReadOnly}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on a " + Name(trouble));
            SmallFileSystem place;
            if (const std::string why = place.Unavailable(trouble); !why.empty()) {
                skipped = why;
                continue;
            }
            check(c, trouble, place);
        }
    }
    return skipped;
}

inline bool IsCharacterDevice(const char* path)
{
    struct stat info {};
    return ::lstat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

// A FIFO that tells whether anybody opened it for reading: a second thread
// keeps trying its write end without blocking, which succeeds only while a
// reader has it open, and closes it at once, so the reader sees the end of
// the file and a program that blocked in it goes on.
class WatchedFifo {
public:
    explicit WatchedFifo(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0644) == 0;
        watcher_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    readerSeen_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~WatchedFifo()
    {
        stop_ = true;
        watcher_.join();
        ::unlink(path_.constData());
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool made() const { return made_; }
    bool readerSeen() const { return readerSeen_; }

private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerSeen_{false};
    std::thread watcher_;
};

// A file of 100 MB that takes no space: a length, no data.
inline void MakeSparseFile(const QString& path, off_t size = 100 * 1000 * 1000)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

}  // namespace tarnov::testing
