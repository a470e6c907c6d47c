// "Names File" through plugMain: the file's names replace the text's once read,
// no name shows while a new file is not read yet (for at most a second), a
// save reaches the wall, an empty path returns to the text, bad files keep
// what is shown and say so in the host's log, and no thread of the module
// outlives the last instance.
#include "effect/lettora.h"
#include "names_file/names_file_watcher.h"
#include "tests/support/gl_test_fixture.h"
#include "tests/support/grey_input.h"
#include "tests/support/host_calls.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ffgl;

constexpr uint32_t namesText = 0;
constexpr uint32_t uppercase = 5;
constexpr uint32_t namesFile = 29;

std::mutex logMutex;
std::condition_variable logMoved;   ///< a line arrived, or the gate opened
std::vector<std::string> logLines;
bool gateClosed = false;            ///< a names-file line holds the thread that logs it
bool threadHeld = false;            ///< the watcher's thread waits at the gate

void FF_CALL keepLogLine(char* text)
{
    std::unique_lock<std::mutex> lock(logMutex);
    logLines.emplace_back(text);
    logMoved.notify_all();
    // Holding the watcher's thread in the host's log function keeps it from reading any
    // other file: a path set meanwhile stays unread for as long as the test likes.
    if (!gateClosed || logLines.back().find("names file") == std::string::npos)
        return;
    threadHeld = true;
    logMoved.notify_all();
    logMoved.wait(lock, [] { return !gateClosed; });
    threadHeld = false;
}

void closeGate()
{
    std::lock_guard<std::mutex> lock(logMutex);
    gateClosed = true;
}

void openGate()
{
    std::lock_guard<std::mutex> lock(logMutex);
    gateClosed = false;
    logMoved.notify_all();
}

/// Waits until the watcher's thread is held at the gate; false when it never came.
bool threadHeldAtGate()
{
    std::unique_lock<std::mutex> lock(logMutex);
    return logMoved.wait_for(lock, std::chrono::seconds(20), [] { return threadHeld; });
}

/// The host's log lines that mention `part`.
std::vector<std::string> loggedWith(const std::string& part)
{
    std::lock_guard<std::mutex> lock(logMutex);
    std::vector<std::string> found;
    for (const std::string& line : logLines) {
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

class NamesFileInstance : public testgl::GlTest {
protected:
    void SetUp() override
    {
        testgl::GlTest::SetUp();
        ASSERT_FALSE(folder.empty());
        {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.clear();
        }
        SetLogCallback(keepLogLine);
        instance = hostcall::instantiate(160, 90);
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(target.create(160, 90));
        input.create();
        ASSERT_EQ(hostcall::setText(instance, namesText, "ANNA BEN"), FF_SUCCESS);
    }

    void TearDown() override
    {
        openGate();
        if (instance != nullptr) {
            EXPECT_EQ(hostcall::callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
        }
        input.release();
        target.release();
        SetLogCallback(nullptr);
        testgl::GlTest::TearDown();
    }

    const lettora::Lettora& effect() const
    {
        return *static_cast<const lettora::Lettora*>(static_cast<CFFGLPlugin*>(instance));
    }

    void frame()
    {
        ProcessOpenGLStruct process = input.frame(target.framebuffer);
        target.bind();
        ASSERT_EQ(hostcall::callRecord(FF_PROCESS_OPENGL, &process, instance), FF_SUCCESS);
    }

    /// Renders frames until the shown list is `expected`; false when it never became so
    /// within a generous bound (the file is looked at about once a second).
    bool framesUntilNames(const std::vector<std::u32string>& expected)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp) {
            frame();
            if (effect().schedule().names == expected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    /// Renders one frame; true when it shows letters (over the flat grey input, a frame
    /// without letters is one colour).
    bool frameShowsLetters()
    {
        frame();
        const std::vector<testgl::Rgba8> pixels = target.readPixels();
        for (const testgl::Rgba8& pixel : pixels) {
            if (pixel.r != pixels[0].r || pixel.g != pixels[0].g || pixel.b != pixels[0].b)
                return true;
        }
        return false;
    }

    /// Holds the watcher's thread in the log line about a missing file, so that what is
    /// set afterwards stays unread until the gate opens.
    void holdTheWatcher()
    {
        closeGate();
        ASSERT_EQ(hostcall::setText(instance, namesFile, (folder + "/missing-" + std::to_string(++held) + ".txt").c_str()),
                  FF_SUCCESS);
        frame();
        ASSERT_TRUE(threadHeldAtGate());
    }

    static void write(const std::string& file, const std::string& bytes) { testfiles::writeFile(file, bytes); }

    testfiles::ScratchFolder scratch;                 ///< the test's folder
    const std::string& folder = scratch.path;         ///< its path
    const std::string path = scratch / "names.txt";   ///< names.txt inside it
    int held = 0;                  ///< times the watcher was held, for a fresh missing path each time
    void* instance = nullptr;      ///< the effect instance
    testgl::RenderTarget target;   ///< what frames draw into
    testgl::GreyInput input;       ///< the input picture
};

TEST_F(NamesFileInstance, TheFilesNamesReplaceTheTextsUntilThePathIsEmptied)
{
    frame();
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"ANNA", U"BEN"}));
    write(path, "\xEF\xBB\xBF" "Zo\xC3\xAB\r\nAnna Maria\r\n\r\nSmith, John|Jr\r\n");
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntilNames({U"ZO\u00CB", U"ANNA MARIA", U"SMITH, JOHN|JR"}));
    EXPECT_TRUE(effect().namesFromFile());
    EXPECT_EQ(effect().schedule().nameIndex, 0) << "a new list starts at its first name";

    // "Uppercase" applies to the file's names as to the text's.
    ASSERT_EQ(hostcall::setFloat(instance, uppercase, 0.0f), FF_SUCCESS);
    frame();
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"Zo\u00EB", U"Anna Maria", U"Smith, John|Jr"}));
    ASSERT_EQ(hostcall::setFloat(instance, uppercase, 1.0f), FF_SUCCESS);

    // An editor's save by rename reaches the wall.
    write(path + ".new", "Cleo\nDora\n");
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    ASSERT_TRUE(framesUntilNames({U"CLEO", U"DORA"}));

    // Edits of the text change nothing while the file is followed; an empty path brings them back.
    ASSERT_EQ(hostcall::setText(instance, namesText, "EMIL"), FF_SUCCESS);
    frame();
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"CLEO", U"DORA"}));
    ASSERT_EQ(hostcall::setText(instance, namesFile, ""), FF_SUCCESS);
    frame();
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"EMIL"}));
    EXPECT_FALSE(effect().namesFromFile());

    // The same path again at once, the file unchanged: its names come back all the same.
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntilNames({U"CLEO", U"DORA"}));
}

TEST_F(NamesFileInstance, NoNameShowsWhileTheFileIsNotReadYet)
{
    // A saved composition sets "Names" and "Names File" together: the text's names must not
    // show for the moment before the file's first list arrives.
    write(path, "Cleo\nDora\n");
    ASSERT_TRUE(frameShowsLetters()) << "the text's names show before a file is set";
    holdTheWatcher();
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    for (int shown = 0; shown < 5; ++shown)
        EXPECT_FALSE(frameShowsLetters()) << "frame " << shown << " of a file not read yet";
    openGate();
    ASSERT_TRUE(framesUntilNames({U"CLEO", U"DORA"}));
    EXPECT_TRUE(frameShowsLetters());
    EXPECT_EQ(effect().schedule().nameIndex, 0);

    // A file not read within a second gives way to the text, as a refused file does; a
    // list on the wall stays while another path is read.
    ASSERT_EQ(hostcall::setText(instance, namesFile, ""), FF_SUCCESS);
    EXPECT_TRUE(frameShowsLetters());
    holdTheWatcher();
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    EXPECT_FALSE(frameShowsLetters());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool letters = false;
    while (!letters && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        letters = frameShowsLetters();
    }
    EXPECT_TRUE(letters) << "the text's names never took over";
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"ANNA", U"BEN"}));
    EXPECT_EQ(effect().schedule().nameIndex, 0) << "the text's names start at the first";
    openGate();
    ASSERT_TRUE(framesUntilNames({U"CLEO", U"DORA"}));
}

TEST_F(NamesFileInstance, AMissingFileKeepsTheTextsNamesAndIsLoggedOnce)
{
    const std::string missing = folder + "/missing.txt";
    ASSERT_EQ(hostcall::setText(instance, namesFile, missing.c_str()), FF_SUCCESS);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (loggedWith("not found").empty() && std::chrono::steady_clock::now() < giveUp) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::vector<std::string> lines = loggedWith("not found");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[QorFX] names file \"" + missing + "\" not found; the names shown stay as they are");
    EXPECT_EQ(effect().schedule().names, (std::vector<std::u32string>{U"ANNA", U"BEN"}));
    // The same path sent again every frame, as some hosts do: still one line, no new list.
    for (int again = 0; again < 20; ++again) {
        ASSERT_EQ(hostcall::setText(instance, namesFile, missing.c_str()), FF_SUCCESS);
        frame();
    }
    EXPECT_EQ(loggedWith("not found").size(), 1u);

    // The file appears: its names arrive.
    write(missing, "Cleo\n");
    ASSERT_TRUE(framesUntilNames({U"CLEO"}));
}

TEST_F(NamesFileInstance, NoThreadOutlivesTheLastInstance)
{
    write(path, "Cleo\n");
    void* second = hostcall::instantiate(160, 90);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    ASSERT_EQ(hostcall::setText(second, namesFile, path.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntilNames({U"CLEO"}));
    ProcessOpenGLStruct process = input.frame(target.framebuffer);
    target.bind();
    ASSERT_EQ(hostcall::callRecord(FF_PROCESS_OPENGL, &process, second), FF_SUCCESS);
    EXPECT_TRUE(namesfile::NamesFileSource::watcherRunning());
    ASSERT_EQ(hostcall::callValue(FF_DEINSTANTIATE_GL, 0, second), FF_SUCCESS);
    EXPECT_TRUE(namesfile::NamesFileSource::watcherRunning()) << "one instance still follows its file";
    ASSERT_EQ(hostcall::callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
    instance = nullptr;
    EXPECT_FALSE(namesfile::NamesFileSource::watcherRunning());
}

} // namespace
