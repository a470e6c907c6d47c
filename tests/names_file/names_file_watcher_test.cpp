#include "names_file/names_file_watcher.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namesfile::NamesFileSource;
using namesfile::NamesList;

/// Takes lists from `source` until one arrives; null when none came within a
/// generous bound (the watcher looks about once a second, a loaded machine is slow).
std::shared_ptr<const NamesList> waitForList(NamesFileSource& source)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (std::shared_ptr<const NamesList> list = source.takeNewList())
            return list;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

class NamesFileWatcherTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.empty()); }

    static void write(const std::string& file, const std::string& bytes) { testfiles::writeFile(file, bytes); }

    testfiles::ScratchFolder scratch;                 ///< the test's folder
    const std::string& folder = scratch.path;         ///< its path
    const std::string path = scratch / "names.txt";   ///< names.txt inside it
};

TEST_F(NamesFileWatcherTest, ListsArriveOffTheCallersThreadAndTheThreadEndsWithTheLastSource)
{
    write(path, "anna\nben\n");
    {
        NamesFileSource source;
        EXPECT_EQ(source.takeNewList(), nullptr);
        EXPECT_FALSE(NamesFileSource::watcherRunning()) << "nothing followed, no thread";
        source.follow(path);
        EXPECT_TRUE(NamesFileSource::watcherRunning());
        const std::shared_ptr<const NamesList> first = waitForList(source);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->names.front(), U"anna");
        EXPECT_EQ(source.takeNewList(), nullptr) << "a list is handed over once";

        // A save reaches the source on a later check; a longer file changes the size as well.
        write(path, "cleo\ndora\nemil\n");
        const std::shared_ptr<const NamesList> saved = waitForList(source);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->names.size(), 3u);
    }
    EXPECT_FALSE(NamesFileSource::watcherRunning()) << "the last source joined the thread";
}

TEST_F(NamesFileWatcherTest, TwoSourcesShareOneThreadThatOutlivesTheFirst)
{
    const std::string other = folder + "/other.txt";
    write(path, "anna\n");
    write(other, "ben\n");
    auto first = std::make_unique<NamesFileSource>();
    NamesFileSource second;
    first->follow(path);
    second.follow(other);
    ASSERT_NE(waitForList(*first), nullptr);
    first.reset();
    EXPECT_TRUE(NamesFileSource::watcherRunning());
    const std::shared_ptr<const NamesList> list = waitForList(second);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->names.front(), U"ben");
    // An empty path drops a list not taken yet; a later path is read again.
    write(other, "cleo\ndora\n");
    second.follow("");
    std::this_thread::sleep_for(namesfile::checkInterval + std::chrono::milliseconds(500));
    EXPECT_EQ(second.takeNewList(), nullptr);
    second.follow(other);
    const std::shared_ptr<const NamesList> again = waitForList(second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->names.size(), 2u);
}

TEST_F(NamesFileWatcherTest, FollowingTheSamePathAgainReadsNothing)
{
    write(path, "anna\n");
    testfiles::setModified(path, 1000000);
    NamesFileSource source;
    source.follow(path);
    ASSERT_NE(waitForList(source), nullptr);
    // Changed in place with size and time kept: only a path taken as new would read it again.
    write(path, "cleo\n");
    testfiles::setModified(path, 1000000);
    for (int frame = 0; frame < 50; ++frame)
        source.follow(path);
    std::this_thread::sleep_for(namesfile::checkInterval + std::chrono::milliseconds(500));
    EXPECT_EQ(source.takeNewList(), nullptr);
}

} // namespace
