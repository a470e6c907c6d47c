/*
 * Looks at and reads files through POSIX calls. A look classifies what stat reports; a read opens
 * the path, classifies the descriptor with the same function, then leaves the reading loop to
 * readWhole. The stamp of a read comes from the open descriptor, so it belongs to the file whose
 * bytes are returned even if the path was replaced since the look.
 */
#include "host_file/regular_file.h"

#include "host_file/whole_read.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostfile {

namespace {

FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.size = static_cast<uint64_t>(status.st_size);
    // Seconds and nanoseconds become one count, so 5 s and 7 ns give 5000000007, and two saves
    // within one second can still differ.
    stamp.modified = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.identity = static_cast<uint64_t>(status.st_ino);
    return stamp;
}

FileLook lookAtStatus(const struct stat& status, size_t largestBytes)
{
    FileLook look;
    if (S_ISDIR(status.st_mode)) {
        look.problem = FileProblem::Folder;
        return look;
    }
    if (!S_ISREG(status.st_mode)) {
        look.problem = FileProblem::NotRegular;
        return look;
    }
    // Stamped before the size test, so a file that is too large still reports its size; one of
    // exactly largestBytes passes.
    look.stamp = stampOf(status);
    look.problem = look.stamp.size > largestBytes ? FileProblem::TooLarge : FileProblem::None;
    return look;
}

/// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;   ///< the open descriptor, -1 when none
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

FileLook lookAtFile(const NativePath& path, size_t largestBytes)
{
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        FileLook look;
        look.problem = errno == EACCES ? FileProblem::Unreadable : FileProblem::Missing;
        return look;
    }
    return lookAtStatus(status, largestBytes);
}

FileRead readLookedAtFile(const NativePath& path, size_t largestBytes)
{
    FileRead result;
    // Non-blocking, so that a FIFO swapped in after the look cannot hold the open; the
    // descriptor is then checked again, since the path may name something else by now.
    Descriptor file;
    file.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        // The file can vanish between the look and this open, which counts as Missing rather than
        // Unreadable.
        result.problem = errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable;
        return result;
    }
    struct stat status {};
    if (fstat(file.fd, &status) != 0) {
        result.problem = FileProblem::Unreadable;
        return result;
    }
    const FileLook opened = lookAtStatus(status, largestBytes);
    result.problem = opened.problem;
    result.stamp = opened.stamp;
    if (opened.problem != FileProblem::None)
        return result;
    result.problem = readWhole(opened.stamp.size, largestBytes,
                               [&file](char* into, std::size_t room) -> long long {
                                   // A signal that interrupts the read before any byte arrives is
                                   // no failure, so the read is tried again; another error returns
                                   // -1, which readWhole reports as Unreadable.
                                   for (;;) {
                                       const ssize_t got = read(file.fd, into, room);
                                       if (got >= 0 || errno != EINTR)
                                           return got;
                                   }
                               },
                               result.bytes);
    return result;
}

} // namespace hostfile
