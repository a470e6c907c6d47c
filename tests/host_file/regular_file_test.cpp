// Looking at and reading real files in a scratch folder: a regular file within
// its cap is read whole with its stamp, everything else is refused before it is
// opened (a FIFO nobody writes must not hang the read).
#include "host_file/regular_file.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostfile::FileProblem;

// Both calls of the test get this limit: makeAtTheCap writes 4096 bytes and is read,
// makeOverTheCap writes 4097 and is refused, so a file of exactly the cap still counts as small
// enough.
constexpr std::size_t cap = 4096;

struct PathCase {
    const char* what;                              ///< the case
    // A plain function pointer, which is why the lambdas in pathCases capture nothing and take the
    // folder as an argument.
    std::string (*make)(const testfiles::ScratchFolder& folder);   ///< makes the path, returns it
    FileProblem problem;                           ///< what a look and a read find
};

std::string makeText(const testfiles::ScratchFolder& folder)
{
    testfiles::writeFile(folder / "names.txt", "anna\nben\n");
    return folder / "names.txt";
}

std::string makeAtTheCap(const testfiles::ScratchFolder& folder)
{
    testfiles::writeFile(folder / "full.txt", std::string(cap, 'x'));
    return folder / "full.txt";
}

std::string makeOverTheCap(const testfiles::ScratchFolder& folder)
{
    testfiles::writeFile(folder / "large.txt", std::string(cap + 1, 'x'));
    return folder / "large.txt";
}

std::string makeFolder(const testfiles::ScratchFolder& folder)
{
    mkdir((folder / "folder.txt").c_str(), 0700);
    return folder / "folder.txt";
}

std::string makeFifo(const testfiles::ScratchFolder& folder)
{
    // Nobody opens this FIFO for writing. A blocking open for reading would wait for a writer, so
    // the case passes only if the read returns at all.
    mkfifo((folder / "pipe.txt").c_str(), 0600);
    return folder / "pipe.txt";
}

// The device case matters for the same reason as the cap: /dev/zero never reports an end, so a
// read that went on to its end would not finish.
const PathCase pathCases[] = {
    {"a small file", makeText, FileProblem::None},
    {"a file at the cap", makeAtTheCap, FileProblem::None},
    {"a file over the cap", makeOverTheCap, FileProblem::TooLarge},
    {"nothing there", [](const testfiles::ScratchFolder& f) { return f / "missing.txt"; }, FileProblem::Missing},
    {"an empty path", [](const testfiles::ScratchFolder&) { return std::string(); }, FileProblem::Missing},
    {"a folder", makeFolder, FileProblem::Folder},
    {"a FIFO", makeFifo, FileProblem::NotRegular},
    {"a device", [](const testfiles::ScratchFolder&) { return std::string("/dev/zero"); }, FileProblem::NotRegular},
};

class RegularFile : public testing::TestWithParam<PathCase> {};

TEST_P(RegularFile, IsReadWholeOrRefusedBeforeItIsOpened)
{
    const PathCase& k = GetParam();
    testfiles::ScratchFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string path = k.make(folder);
    // The look comes before the read and nothing touches the path in between, so the two must
    // agree on the problem and, for a file that is read, on the stamp.
    const hostfile::FileLook look = hostfile::lookAtFile(path, cap);
    EXPECT_EQ(look.problem, k.problem) << k.what;
    const hostfile::FileRead read = hostfile::readRegularFile(path, cap);
    EXPECT_EQ(read.problem, k.problem) << k.what;
    if (k.problem == FileProblem::TooLarge) {
        EXPECT_EQ(look.stamp.size, cap + 1) << "a look names the size of a file too large to read";
    }
    // A refused read must hand back no bytes. The checks after the return compare stamps and
    // sizes, which mean something only for a file that was read.
    if (k.problem != FileProblem::None) {
        EXPECT_TRUE(read.bytes.empty()) << k.what;
        return;
    }
    EXPECT_EQ(read.bytes.size(), read.stamp.size) << k.what;
    EXPECT_EQ(read.stamp, look.stamp) << k.what;
    EXPECT_NE(read.stamp.identity, 0u) << k.what;
}

INSTANTIATE_TEST_SUITE_P(Paths, RegularFile, testing::ValuesIn(pathCases));

} // namespace
