// The process's face maker: a followed file's face arrives complete and once,
// instances following the same file version share one face while one shows
// it, a new path stops the face being made for the old one, problems are
// logged once, and the thread ends with the last instance.
#include "font_file/face_maker.h"
#include "gl/diagnostics.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

using fontfile::FontFileSource;

/// Generous: making a face takes about a second of processor time; a shared machine may be slow.
constexpr std::chrono::seconds settleLimit{120};

std::mutex linesMutex;
std::vector<std::string> lines;

void keepLine(const char* line)
{
    std::lock_guard<std::mutex> lock(linesMutex);
    lines.emplace_back(line);
}

/// Log lines so far that contain `part`.
size_t linesWith(const std::string& part)
{
    std::lock_guard<std::mutex> lock(linesMutex);
    size_t count = 0;
    for (const std::string& line : lines)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class FaceMaker : public testing::Test {
protected:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(linesMutex);
            lines.clear();
        }
        gl::setDiagnosticSink(keepLine);
        ASSERT_FALSE(scratch.path.empty());
    }
    void TearDown() override { gl::setDiagnosticSink(nullptr); }

    const std::string dejaVu = testfonts::debianFonts()[0].path;
    const std::string cantarell = testfonts::debianFonts()[1].path;
    testfiles::ScratchFolder scratch;
};

TEST_F(FaceMaker, AFollowedFilesFaceArrivesOnceAndTheSamePathAgainDoesNothing)
{
    {
        FontFileSource source;
        EXPECT_EQ(source.takeNewFace(), nullptr);
        source.follow(dejaVu);
        EXPECT_TRUE(FontFileSource::makerRunning());
        ASSERT_TRUE(source.waitUntilSettled(settleLimit));
        const std::shared_ptr<const fontfile::FileFace> face = source.takeNewFace();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->path, dejaVu);
        EXPECT_EQ(source.takeNewFace(), nullptr) << "a face is handed over once";
        EXPECT_EQ(linesWith("made in"), 1u);

        source.follow(dejaVu);
        ASSERT_TRUE(source.waitUntilSettled(settleLimit));
        EXPECT_EQ(source.takeNewFace(), nullptr);
        EXPECT_EQ(linesWith("made in"), 1u) << "the same path again is not made again";

        // An empty path keeps the thread (the frame that empties it must not wait for a join).
        source.follow("");
        EXPECT_TRUE(source.waitUntilSettled(settleLimit));
        EXPECT_EQ(source.takeNewFace(), nullptr);
        EXPECT_TRUE(FontFileSource::makerRunning());
    }
    EXPECT_FALSE(FontFileSource::makerRunning()) << "the thread ends with the last instance";
}

TEST_F(FaceMaker, InstancesFollowingTheSameFileShareOneFace)
{
    FontFileSource first;
    FontFileSource second;
    first.follow(dejaVu);
    ASSERT_TRUE(first.waitUntilSettled(settleLimit));
    const std::shared_ptr<const fontfile::FileFace> shown = first.takeNewFace();
    ASSERT_NE(shown, nullptr);
    second.follow(dejaVu);
    ASSERT_TRUE(second.waitUntilSettled(settleLimit));
    EXPECT_EQ(second.takeNewFace(), shown);
    EXPECT_EQ(linesWith("made in"), 1u);
}

TEST_F(FaceMaker, AFaceNoInstanceShowsGoesAndIsMadeAgainWhenFollowedAgain)
{
    // Run-time faces are shared only while shown (several MiB each): no cache keeps them.
    FontFileSource source;
    source.follow(dejaVu);
    ASSERT_TRUE(source.waitUntilSettled(settleLimit));
    std::shared_ptr<const fontfile::FileFace> face = source.takeNewFace();
    ASSERT_NE(face, nullptr);
    const std::weak_ptr<const fontfile::FileFace> watched = face;
    face.reset();
    source.follow("");
    EXPECT_TRUE(watched.expired()) << "nothing but the instances that show a face keeps it";
    source.follow(dejaVu);
    ASSERT_TRUE(source.waitUntilSettled(settleLimit));
    EXPECT_NE(source.takeNewFace(), nullptr);
    EXPECT_EQ(linesWith("made in"), 2u);
}

TEST_F(FaceMaker, ANewPathReplacesTheFaceBeingMadeForTheOldOne)
{
    FontFileSource source;
    source.follow(dejaVu);
    source.follow(cantarell);
    ASSERT_TRUE(source.waitUntilSettled(settleLimit));
    const std::shared_ptr<const fontfile::FileFace> face = source.takeNewFace();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->path, cantarell);
    EXPECT_EQ(source.takeNewFace(), nullptr);
}

TEST_F(FaceMaker, EachDistinctProblemIsLoggedOnce)
{
    const std::string missing = scratch / "missing.ttf";
    const std::string notAFont = scratch / "names.ttf";
    testfiles::writeFile(notAFont, "ANNA\nBEN\n");
    FontFileSource source;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& path : {missing, notAFont}) {
            source.follow(path);
            ASSERT_TRUE(source.waitUntilSettled(settleLimit));
            EXPECT_EQ(source.takeNewFace(), nullptr);
        }
    }
    EXPECT_EQ(linesWith("\"" + missing + "\" not found"), 1u);
    EXPECT_EQ(linesWith("\"" + notAFont + "\" is not a usable font"), 1u);

    // Another version of the file is another problem, worth a line of its own.
    testfiles::writeFile(notAFont, "ANNA\nBEN\nCLEO\n");
    source.follow(missing);
    source.follow(notAFont);
    ASSERT_TRUE(source.waitUntilSettled(settleLimit));
    EXPECT_EQ(linesWith("\"" + notAFont + "\" is not a usable font"), 2u);
}

TEST_F(FaceMaker, AnInstanceThatGoesWhileItsFaceIsMadeStopsIt)
{
    for (int round = 0; round < 3; ++round) {
        {
            FontFileSource source;
            source.follow(round % 2 == 0 ? dejaVu : cantarell);
        }
        EXPECT_FALSE(FontFileSource::makerRunning());
    }
    EXPECT_EQ(linesWith("made in"), 0u) << "no face is finished for an instance that left";
}

} // namespace
