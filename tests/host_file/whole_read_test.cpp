// Reading an open file to its end: the room asked for follows what the file
// holds, not the cap, and a file that changes while it is read is taken as it
// ends up, or refused when it grows past the cap.
#include "host_file/whole_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using hostfile::FileProblem;

/// A file as the reader sees it: the bytes it hands out, a little at a time, and
/// the room each call offered.
struct FakeFile {
    std::string contents;            ///< what the file holds by the time it is read
    std::size_t largestChunk = 1;    ///< most bytes one call hands out
    bool failsAtEnd = false;         ///< the last call fails instead of reporting the end
    std::size_t handedOut = 0;       ///< bytes handed out so far
    std::vector<std::size_t> rooms;  ///< the room offered by each call

    long long readSome(char* into, std::size_t room)
    {
        rooms.push_back(room);
        const std::size_t count = std::min({room, largestChunk, contents.size() - handedOut});
        if (count == 0 && failsAtEnd)
            return -1;
        std::memcpy(into, contents.data() + handedOut, count);
        handedOut += count;
        return static_cast<long long>(count);
    }
};

struct ReadCase {
    const char* what;          ///< the case
    std::uint64_t expected;    ///< the size the file had when it was opened
    std::size_t actual;        ///< the bytes it holds when read
    std::size_t chunk;         ///< most bytes a call hands out
    bool failsAtEnd;           ///< the read fails instead of ending
    FileProblem problem;       ///< the outcome
};

constexpr std::size_t cap = 1000;

const ReadCase readCases[] = {
    {"as large as when opened", 300, 300, 64, false, FileProblem::None},
    {"empty", 0, 0, 64, false, FileProblem::None},
    {"exactly the cap", cap, cap, 4096, false, FileProblem::None},
    {"shrank since it was opened", 300, 120, 64, false, FileProblem::None},
    {"grew, within the cap", 10, 900, 7, false, FileProblem::None},
    {"grew past the cap", 300, cap + 1, 4096, false, FileProblem::TooLarge},
    {"grew far past the cap, a little at a time", 10, 5 * cap, 3, false, FileProblem::TooLarge},
    {"cannot be read", 300, 300, 64, true, FileProblem::Unreadable},
};

class WholeRead : public testing::TestWithParam<ReadCase> {};

TEST_P(WholeRead, TakesTheFileAsItEndsUp)
{
    const ReadCase& k = GetParam();
    FakeFile file;
    file.contents.resize(k.actual);
    file.largestChunk = k.chunk;
    file.failsAtEnd = k.failsAtEnd;
    for (std::size_t i = 0; i < file.contents.size(); ++i)
        file.contents[i] = static_cast<char>('a' + i % 26);
    std::string bytes = "left from before";
    const FileProblem problem = hostfile::readWhole(
        k.expected, cap, [&file](char* into, std::size_t room) { return file.readSome(into, room); }, bytes);
    EXPECT_EQ(problem, k.problem) << k.what;
    if (k.problem == FileProblem::None) {
        EXPECT_EQ(bytes, file.contents) << k.what;
    } else {
        EXPECT_TRUE(bytes.empty()) << k.what;
    }
    // The memory asked for follows the file: what it held when opened and one byte more
    // first, then never more than one byte past the cap.
    ASSERT_FALSE(file.rooms.empty());
    EXPECT_EQ(file.rooms.front(), std::min<std::size_t>(k.expected, cap) + 1) << k.what;
    EXPECT_LE(*std::max_element(file.rooms.begin(), file.rooms.end()), cap + 1) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeRead, testing::ValuesIn(readCases));

} // namespace
