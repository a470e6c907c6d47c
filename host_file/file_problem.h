#pragma once
// The words of the log lines about a file the host named: one table of what
// stands in the way of reading it, for every kind of file the module follows.

#include "host_file/regular_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace hostfile {

/// What a followed file is to the module, as its log lines name it.
struct FileRole {
    const char* name;            ///< how a line names the file: "names file"
    const char* kind;            ///< what a folder or a device is not: "a text file"
    std::size_t largestBytes;    ///< the size cap, which the line about a larger file names
    const char* whatStays;       ///< what a problem leaves on the wall: "the names shown stay as they are"
};

/// Why the file cannot be read, as a line says it after the path: "not found",
/// "is larger than 1 MiB (1048577 bytes)"... `size` is the file's, for TooLarge.
std::string problemText(FileProblem problem, const FileRole& role, std::uint64_t size);

/// The whole line: `[QorFX] names file "PATH" PROBLEM; the names shown stay as they are`.
std::string problemLine(const FileRole& role, const std::string& path, const std::string& problem);

/// The text with every control character shown as "?": a path or a font's name must not
/// cut the host's log line in two.
std::string printable(std::string text);

} // namespace hostfile
