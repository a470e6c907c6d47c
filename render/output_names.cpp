/*
 * Interprets the names that output is written to. One scanner finds the frame-number pattern and
 * serves both the check of a name and the building of a frame's file name, so the two agree on
 * what a pattern is. The other functions look at a name's ending and at its folder, which is
 * tested on disk but not created.
 */
#include "render/output_names.h"

#include <cctype>
#include <filesystem>

namespace render {

namespace {

/// Where "%d" / "%0Nd" sits in an output name.
struct FramePattern {
    size_t start = 0;    ///< position of '%'
    size_t length = 0;   ///< characters of the pattern
    int digits = 0;      ///< zero-padded width, 0 for none
};

/// Finds the single frame-number pattern; false with `error` set when a '%' is malformed or repeated.
bool findFramePattern(const std::string& name, bool& found, FramePattern& pattern, std::string& error)
{
    found = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%')
            continue;
        // In "out_%04d.png" the '%' is at 4 and j stops on the 'd' at 7, which gives start 4,
        // length 4 and digits 4.
        size_t j = i + 1;
        int digits = 0;
        if (j < name.size() && name[j] == '0') {
            ++j;
            if (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
                digits = name[j++] - '0';
        }
        // A second pattern is refused even when well formed, and so is "%%". `found` can already
        // be true on this path, so callers must look at the return value first.
        if (j >= name.size() || name[j] != 'd' || found) {
            error = "output name \"" + name + "\" may hold one frame number as %d or %0Nd (N 1 to 9), nothing else after %";
            return false;
        }
        found = true;
        pattern = FramePattern{i, j + 1 - i, digits};
        i = j;
    }
    return true;
}

} // namespace

bool hasFramePattern(const std::string& name, bool& found, std::string& error)
{
    FramePattern pattern;
    return findFramePattern(name, found, pattern, error);
}

bool isThumbnailDataFileName(const std::string& path)
{
    const std::string ending = ".pixels";
    // The name must be longer than the ending, so a bare ".pixels" does not count, and the case
    // must match.
    return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

std::string sequenceFileName(const std::string& pattern, int frame)
{
    bool found = false;
    FramePattern where;
    std::string ignored;
    if (!findFramePattern(pattern, found, where, ignored) || !found)
        return pattern;
    std::string digits = std::to_string(frame);
    // Padding only ever adds zeros: with %04d, frame 7 gives "0007" and frame 12345 keeps its five
    // digits.
    if (static_cast<int>(digits.size()) < where.digits)
        digits.insert(0, static_cast<size_t>(where.digits) - digits.size(), '0');
    return pattern.substr(0, where.start) + digits + pattern.substr(where.start + where.length);
}

bool checkOutputFolder(const std::string& path, std::string& error)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code code;
    // An empty parent means the current folder and needs no test. Passing the error code makes a
    // failed lookup return false instead of throwing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
        error = "output folder " + folder.string() + " does not exist";
        return false;
    }
    if (std::filesystem::path(path).filename().empty()) {
        error = "output name \"" + path + "\" has no file name";
        return false;
    }
    return true;
}

} // namespace render
