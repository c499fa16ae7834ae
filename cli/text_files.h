// SPDX-License-Identifier: GPL-3.0-or-later
// Whole files in and out for the parameter file commands, and the
// measurements' CSV as it comes: only regular files are read or replaced,
// "-" stands for standard output.
#pragma once

#include <string>

#include "platform/files/file_io.h"

namespace tarnov::cli {

// "-": standard output instead of a file.
bool IsStandardOutput(const std::string& path);

// Standard output takes the bytes as they are: a parameter file or CSV
// written to "-" keeps its CR LF (Windows' text mode would make CR CR LF).
void MakeStandardOutputBinary();

// False with the reason when the file cannot be read: not a regular file
// (a FIFO, a device, a directory; nothing blocks), larger than any parameter
// file, or the system's reason.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Why path cannot be written, or "" (also for "-"); for a refusal before the
// sensor is asked.
std::string SaveRefusal(const std::string& path);

// Replaces the file as a whole once bytes are completely written, so a
// failure never leaves half a file nor touches the old one; "-" writes to
// standard output. False with the reason.
bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Text written as it comes, each piece handed on at once: into a file that
// takes path's place with its first piece (see tarnov::LogFile), or to
// standard output for "-" or "".
class StreamOutput {
public:
    explicit StreamOutput(std::string path) : path_(std::move(path)) {}

    // The first write creates the file. False with the reason.
    bool Write(const std::string& text, std::string& error);

private:
    std::string path_;
    LogFile file_;
};

}  // namespace tarnov::cli
