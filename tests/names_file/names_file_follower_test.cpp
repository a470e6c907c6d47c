/*
 * Drives a NamesFileFollower against real files and checks what each call of check returns: a list
 * when the file was read anew, a log line when a problem is worth telling, or neither. The
 * follower carries state from one call to the next, so the order and number of checks in a test
 * are part of what it tests. With a list already read, a problem stays silent on the first check
 * and is logged on the second; without one it is logged at once. The fixture gives each test its
 * own folder, and the parameterised cases put a different problem at the same path.
 */
#include "names_file/names_file_follower.h"
#include "names_file/names_file_format.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using namesfile::CheckOutcome;
using namesfile::NamesFileFollower;

/// A fresh folder for each test, with names.txt inside it.
class NamesFileFollowerTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to write
    // to paths built on an empty folder name.
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    static void write(const std::string& file, const std::string& bytes) { testfiles::writeFile(file, bytes); }
    static void setModified(const std::string& file, time_t seconds) { testfiles::setModified(file, seconds); }

    // Gives an empty string for a null list or one without names, so a missing list shows up as a
    // failed comparison instead of a null dereference that ends the whole run.
    static std::u32string firstName(const CheckOutcome& outcome)
    {
        return outcome.list != nullptr && !outcome.list->names.empty() ? outcome.list->names.front() : U"";
    }

    // Members are initialised in the order they are declared. This one must stay first, as the
    // reference and the path below are both made from it.
    testfiles::ScratchFolder scratch;                 ///< the test's folder
    const std::string& folder = scratch.path;         ///< its path
    const std::string path = scratch / "names.txt";   ///< names.txt inside it
};

TEST_F(NamesFileFollowerTest, ReadsOnceThenOnlyWhenTheFileChanges)
{
    write(path, "anna\nben\n");
    NamesFileFollower follower;
    const CheckOutcome first = follower.check(path);
    ASSERT_NE(first.list, nullptr);
    EXPECT_EQ(first.list->names, (std::vector<std::u32string>{U"anna", U"ben"}));
    EXPECT_EQ(first.list->uppercased, (std::vector<std::u32string>{U"ANNA", U"BEN"}));
    EXPECT_EQ(follower.check(path).list, nullptr) << "an unchanged file is not read again";

    write(path, "cleo\nben\n");   // same size: only the time tells
    // Both contents are 9 bytes long, so the size cannot give the change away. Setting the time by
    // hand makes it differ even when the two writes fall within one tick of the file system's
    // clock.
    setModified(path, 1000000);
    EXPECT_EQ(firstName(follower.check(path)), U"cleo");
    EXPECT_EQ(follower.check(path).list, nullptr);
}

TEST_F(NamesFileFollowerTest, AFileRenamedOverTheOldOneIsPickedUp)
{
    write(path, "anna\n");
    setModified(path, 1000000);
    NamesFileFollower follower;
    ASSERT_NE(follower.check(path).list, nullptr);
    // An editor's save: a new file beside the old one, renamed over it, same size and time.
    const std::string saved = folder + "/names.txt~new";
    write(saved, "cleo\n");
    // Old and new file now agree in size (5 bytes) and in time, so neither can tell the follower
    // that a different file sits at the path.
    setModified(saved, 1000000);
    ASSERT_EQ(std::rename(saved.c_str(), path.c_str()), 0);
    const CheckOutcome outcome = follower.check(path);
    EXPECT_EQ(firstName(outcome), U"cleo");
    EXPECT_TRUE(outcome.logLine.empty());
}

TEST_F(NamesFileFollowerTest, AFileGoneForOneCheckIsNotReportedLost)
{
    write(path, "anna\n");
    NamesFileFollower follower;
    ASSERT_NE(follower.check(path).list, nullptr);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    const CheckOutcome gone = follower.check(path);
    EXPECT_EQ(gone.list, nullptr);
    EXPECT_TRUE(gone.logLine.empty()) << "an editor may be between delete and rename";
    write(path, "cleo\n");
    // The second check finds a file again, so the absence lasted for one check and never reaches
    // the log. ADeletedFileIsReportedOnceAndTheListKept covers the absence that lasts.
    const CheckOutcome back = follower.check(path);
    EXPECT_EQ(firstName(back), U"cleo");
    EXPECT_TRUE(back.logLine.empty());
}

TEST_F(NamesFileFollowerTest, ADeletedFileIsReportedOnceAndTheListKept)
{
    write(path, "anna\n");
    NamesFileFollower follower;
    ASSERT_NE(follower.check(path).list, nullptr);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // First check without the file: silent, because a list was already read. The next check finds
    // it still missing and logs it.
    EXPECT_TRUE(follower.check(path).logLine.empty());
    const CheckOutcome reported = follower.check(path);
    EXPECT_EQ(reported.list, nullptr);
    EXPECT_NE(reported.logLine.find("not found"), std::string::npos) << reported.logLine;
    EXPECT_NE(reported.logLine.find(path), std::string::npos) << reported.logLine;
    for (int check = 0; check < 3; ++check)
        EXPECT_TRUE(follower.check(path).logLine.empty()) << "once per problem, not once per check";
    // Fixed, then broken again: the new problem is worth a line again.
    write(path, "cleo\n");
    // The successful read ends the reported problem. After the second removal the count starts
    // afresh: one silent check, then a line.
    ASSERT_NE(follower.check(path).list, nullptr);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    follower.check(path);
    EXPECT_FALSE(follower.check(path).logLine.empty());
}

struct ProblemCase {
    const char* what;       ///< description
    void (*make)(const std::string& path);   ///< puts the problem at path
    const char* logged;     ///< part of the log line
};

// The scratch folder exists but names.txt was never written, so leaving the path alone is what
// makes it missing.
void makeNothing(const std::string&) {}
void makeFolder(const std::string& path) { mkdir(path.c_str(), 0700); }
void makeFifo(const std::string& path) { mkfifo(path.c_str(), 0600); }
// One byte over the limit is enough. The stream is closed at the end of the statement, so the
// bytes are in the file before the first check.
void makeTooLarge(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << std::string(namesfile::largestFileBytes + 1, 'a');
}
// The UTF-8 mark stands on the last line, not at the start of the file, so the case also requires
// that a mark elsewhere does not count as a name.
void makeBlank(const std::string& path) { std::ofstream(path, std::ios::binary) << "  \r\n\t\n\xEF\xBB\xBF"; }
// The link itself is no device; the expected message shows that the follower judges what the link
// leads to.
void makeDeviceLink(const std::string& path) { symlink("/dev/zero", path.c_str()); }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second testing::Test base.
class NamesFileProblems : public NamesFileFollowerTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(NamesFileProblems, AreLoggedAtOnceWhenNoListWasReadYet)
{
    GetParam().make(path);
    // A new follower has no list to keep showing, so it logs on the first check instead of waiting
    // for a second.
    NamesFileFollower follower;
    const CheckOutcome outcome = follower.check(path);   // must return, even for a FIFO nobody writes
    EXPECT_EQ(outcome.list, nullptr);
    EXPECT_NE(outcome.logLine.find(GetParam().logged), std::string::npos) << outcome.logLine;
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // of the line's prefix.
    EXPECT_EQ(outcome.logLine.rfind("[QorFX] names file \"", 0), 0u) << outcome.logLine;
    EXPECT_TRUE(follower.check(path).logLine.empty()) << "logged once";
}

// Cases are named by index, case0 to case5, because gtest does not allow the spaces in
// descriptions such as "too large" in test names.
INSTANTIATE_TEST_SUITE_P(Cases, NamesFileProblems,
                         testing::Values(ProblemCase{"missing", makeNothing, "not found"},
                                         ProblemCase{"folder", makeFolder, "is a folder"},
                                         ProblemCase{"fifo", makeFifo, "device or pipe"},
                                         ProblemCase{"device", makeDeviceLink, "device or pipe"},
                                         ProblemCase{"too large", makeTooLarge, "larger than 1 MiB"},
                                         ProblemCase{"no names", makeBlank, "holds no names"}),
                         [](const testing::TestParamInfo<ProblemCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(NamesFileFollowerTest, AProblemWithAListShownNeedsTwoChecksAndKeepsTheList)
{
    write(path, "anna\n");
    NamesFileFollower follower;
    ASSERT_NE(follower.check(path).list, nullptr);
    makeTooLarge(path);
    EXPECT_TRUE(follower.check(path).logLine.empty());
    const CheckOutcome outcome = follower.check(path);
    EXPECT_EQ(outcome.list, nullptr);
    // The size in the line is the file's own: 1 MiB is 1048576 bytes, and makeTooLarge writes one
    // more.
    EXPECT_NE(outcome.logLine.find("larger than 1 MiB (1048577 bytes)"), std::string::npos) << outcome.logLine;
}

TEST_F(NamesFileFollowerTest, AnEmptyPathFollowsNothing)
{
    NamesFileFollower follower;
    const CheckOutcome outcome = follower.check("");
    EXPECT_EQ(outcome.list, nullptr);
    EXPECT_TRUE(outcome.logLine.empty());
}

TEST_F(NamesFileFollowerTest, ANewPathIsReadAtOnce)
{
    const std::string other = folder + "/other.txt";
    write(path, "anna\n");
    write(other, "ben\n");
    NamesFileFollower follower;
    EXPECT_EQ(firstName(follower.check(path)), U"anna");
    EXPECT_EQ(firstName(follower.check(other)), U"ben");
    // Neither file changed since it was read, yet going back to the first path gives its list
    // again: what was remembered about a path does not outlast a switch to another.
    EXPECT_EQ(firstName(follower.check(path)), U"anna");
}

TEST(NamesFileLogLine, ControlCharactersInThePathDoNotSplitTheLine)
{
    const std::string line = namesfile::problemLine("a\nb\rc", hostfile::FileProblem::Missing,
                                                    namesfile::NamesProblem::None, 0);
    // The path's line feed and carriage return each become a question mark, so "a\nb\rc" is logged
    // as "a?b?c" and the message stays on one line.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_NE(line.find("a?b?c"), std::string::npos) << line;
}

} // namespace
