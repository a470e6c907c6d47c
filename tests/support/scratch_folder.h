#pragma once
// A folder of a test's own under /tmp for the files it writes, removed with it,
// and the few file operations the names-file tests need.

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testfiles {

/// A fresh folder, removed with everything in it when the object goes.
struct ScratchFolder {
    ScratchFolder()
    {
        char pattern[] = "/tmp/lettora-test-XXXXXX";
        path = mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// A path inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;   ///< the folder, empty when it could not be made
};

/// Writes `bytes` as the whole file, replacing what was there.
inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Sets a file's modification time, so that two versions written within one clock tick
/// still differ, or so that only the file's identity tells them apart.
inline void setModified(const std::string& path, time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

} // namespace testfiles
