#pragma once
// Looking at and reading a file named by the host, without ever hanging on it:
// only regular files are opened (a folder, a device such as CON or \\.\pipe, or
// a FIFO is refused before it is opened), opening never blocks, and a file over
// the size cap is refused whole. A read takes the memory the file holds, never
// the cap.

#include <cstddef>
#include <cstdint>
#include <string>

namespace hostfile {

/// The path type this system's file functions take (see host_path.h).
#if defined(_WIN32)
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

/// What stands in the way of reading a file, if anything.
enum class FileProblem {
    None,         ///< a regular file, read in full
    Missing,      ///< nothing at the path (or the path is empty or malformed)
    Folder,       ///< the path names a folder
    NotRegular,   ///< a device, pipe, socket or other special file
    TooLarge,     ///< larger than the cap
    Unreadable,   ///< exists but cannot be opened or read (no permission, locked)
};

/// What identifies one version of a file: a change to any field means it changed.
struct FileStamp {
    uint64_t size = 0;       ///< bytes
    int64_t modified = 0;    ///< last write time, in the system's own units
    uint64_t identity = 0;   ///< inode (POSIX) or 0 (Windows), so a file renamed over another shows
    bool operator==(const FileStamp& other) const
    {
        return size == other.size && modified == other.modified && identity == other.identity;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

/// What a look at a path found, without opening it.
struct FileLook {
    FileProblem problem = FileProblem::Missing;   ///< None for a regular file within the cap
    FileStamp stamp;                              ///< valid when problem is None or TooLarge
};

/// What a read found.
struct FileRead {
    FileProblem problem = FileProblem::Missing;   ///< None when bytes holds the whole file
    FileStamp stamp;                              ///< the version read
    std::string bytes;                            ///< the file's contents
};

/// Looks at `path` with stat (GetFileAttributesExW on Windows); opens nothing.
FileLook lookAtFile(const NativePath& path, size_t largestBytes);

/// Reads the whole of a regular file of at most `largestBytes`.
FileRead readRegularFile(const NativePath& path, size_t largestBytes);

} // namespace hostfile
