/*
 * Drives a read from the first look to the last byte, leaving the system calls to lookAtFile,
 * readLookedAtFile and the readSome callback.
 */
#include "host_file/whole_read.h"

#include <algorithm>

namespace hostfile {

FileProblem readWhole(std::uint64_t expectedBytes, std::size_t largestBytes, const ReadSome& readSome,
                      std::string& bytes)
{
    // The extra byte leaves room to ask for more: a 10-byte file gets 11, and the second call
    // returns 0 at its end.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(expectedBytes, largestBytes)) + 1);
    std::size_t filled = 0;
    for (;;) {
        const long long got = readSome(&bytes[filled], bytes.size() - filled);
        if (got < 0) {
            bytes.clear();
            return FileProblem::Unreadable;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        if (filled > largestBytes) {
            bytes.clear();
            return FileProblem::TooLarge;
        }
        // Doubling stops at one byte past the cap, enough to detect excess; filled is at most
        // largestBytes here, so the buffer does grow.
        if (filled == bytes.size())
            bytes.resize(std::min(largestBytes + 1, filled * 2));
    }
    bytes.resize(filled);
    return FileProblem::None;
}

FileRead readRegularFile(const NativePath& path, std::size_t largestBytes)
{
    const FileLook look = lookAtFile(path, largestBytes);
    if (look.problem != FileProblem::None) {
        FileRead refused;
        refused.problem = look.problem;
        return refused;
    }
    return readLookedAtFile(path, largestBytes);
}

} // namespace hostfile
