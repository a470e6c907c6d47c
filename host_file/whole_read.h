#pragma once
// Reading a file whole, the part both systems share: the look before the open,
// and reading the open file to its end when its size is known only from the
// moment it was opened (an editor may still be writing it), so that a file
// takes what it holds (plus one byte) and never the cap.

#include "host_file/regular_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace hostfile {

/// Reads up to `room` bytes into `into`: the count read, 0 at the end of the file, -1 on a failure.
using ReadSome = std::function<long long(char* into, std::size_t room)>;

/// Reads with `readSome` until the end, into `bytes`. The room asked for first is what the
/// file held when it was opened (`expectedBytes`) and one byte more, so that a file that grew
/// since is caught; it grows while the file does, and a file that grows past `largestBytes`
/// is refused as TooLarge. `bytes` is empty unless the result is None.
FileProblem readWhole(std::uint64_t expectedBytes, std::size_t largestBytes, const ReadSome& readSome,
                      std::string& bytes);

/// The system's part of readRegularFile: opens a path that a look found to be a regular
/// file within the cap, checks it again through what it opened (the path may name
/// something else by now) and reads it with readWhole.
FileRead readLookedAtFile(const NativePath& path, std::size_t largestBytes);

} // namespace hostfile
