// Whole files in and out for the parameter file commands.
#pragma once

#include <string>

namespace tarnov::cli {

// False with the system's reason when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Replaces the file as a whole once bytes are completely written, so a
// failure never leaves half a file; false with the reason.
bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace tarnov::cli
