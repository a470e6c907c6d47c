// The problem lines about a host's file: one table of words for every kind of
// file, the cap named from the role's own limit, and no control character
// left to cut the host's log line in two.
#include "host_file/file_problem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostfile::FileProblem;

const hostfile::FileRole textRole{"names file", "a text file", std::size_t(1) << 20, "the names stay"};
const hostfile::FileRole fontRole{"font file", "a font file", std::size_t(32) << 20, "the face stays"};
const hostfile::FileRole oddRole{"odd file", "an odd file", 1000, "all stays"};

struct WordsCase {
    FileProblem problem;              ///< the problem
    const hostfile::FileRole* role;   ///< for which kind of file
    std::uint64_t size;               ///< the file's size
    const char* text;                 ///< what the line says after the path
};

const WordsCase wordsCases[] = {
    {FileProblem::Missing, &textRole, 0, "not found"},
    {FileProblem::Folder, &textRole, 0, "is a folder, not a text file"},
    {FileProblem::Folder, &fontRole, 0, "is a folder, not a font file"},
    {FileProblem::NotRegular, &fontRole, 0, "is a device or pipe, not a font file"},
    {FileProblem::TooLarge, &textRole, 1048577, "is larger than 1 MiB (1048577 bytes)"},
    {FileProblem::TooLarge, &fontRole, 40000000, "is larger than 32 MiB (40000000 bytes)"},
    {FileProblem::TooLarge, &oddRole, 1001, "is larger than 1000 bytes (1001 bytes)"},
    {FileProblem::Unreadable, &fontRole, 0, "cannot be read (no permission, or locked by another program)"},
};

class ProblemWords : public testing::TestWithParam<WordsCase> {};

TEST_P(ProblemWords, NameTheProblemTheKindAndTheCap)
{
    const WordsCase& k = GetParam();
    EXPECT_EQ(hostfile::problemText(k.problem, *k.role, k.size), k.text);
}

INSTANTIATE_TEST_SUITE_P(Table, ProblemWords, testing::ValuesIn(wordsCases));

TEST(ProblemLine, NamesTheFileAndWhatStaysWithoutControlCharacters)
{
    const std::string line = hostfile::problemLine(fontRole, "D:\\a\nb\rc\x7F.ttf", "not found");
    EXPECT_EQ(line, "[QorFX] font file \"D:\\a?b?c?.ttf\" not found; the face stays");
    EXPECT_EQ(hostfile::printable("Tab\there\x1B"), "Tab?here?");
    EXPECT_EQ(hostfile::printable("Z\xC3\xBCrich"), "Z\xC3\xBCrich") << "UTF-8 passes unchanged";
}

} // namespace
