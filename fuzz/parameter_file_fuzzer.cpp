// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter file reader with a file of any bytes: it either refuses the
// file with a reason or gives the sixteen words, which then save and load
// again unchanged.
#include <string_view>

#include "files/parameter_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarnov;
    using fuzz::Require;
    const ParameterFileRead read = ReadParameterFile(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(read.packet.has_value() != !read.refusal.empty(), "either the words or a reason to refuse");
    if (!read.packet)
        return 0;
    const std::string saved = WriteParameterFile(*read.packet);
    Require(saved.size() == kParameterFileSize, "a saved file is always 112 bytes");
    Require(ReadParameterFile(saved).packet == read.packet, "what was loaded saves and loads again unchanged");
    return 0;
}
