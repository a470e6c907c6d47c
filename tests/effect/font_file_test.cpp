// "Font File" through plugMain: the face made from the file replaces "Font" once
// it is complete and the control shows its family and style; the wall keeps
// its face while a file is made or refused; an empty path returns to "Font".
#include "font_file/face_maker.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/plug_main_instance.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ffgl;

constexpr uint32_t namesText = 0;
constexpr uint32_t change = 1;
constexpr uint32_t transition = 6;
constexpr uint32_t fontChoice = 8;
constexpr uint32_t fontFile = 30;

class FontFileInstance : public testeffect::PlugMainInstanceTest {
protected:
    void SetUp() override
    {
        startInstance(192, 108);
        // One name that stays, without transitions: every frame of one face is the same picture.
        ASSERT_EQ(hostcall::setText(instance, namesText, "HAMBURG"), FF_SUCCESS);
        ASSERT_EQ(hostcall::setFloat(instance, change, 4.0f), FF_SUCCESS);       // Manual
        ASSERT_EQ(hostcall::setFloat(instance, transition, 0.0f), FF_SUCCESS);   // Cut
    }

    /// Renders frames until the letters show a face made from a file; false when none
    /// came within a generous bound (making a face takes about a second of processor time).
    bool framesUntilFileFace()
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < giveUp) {
            frame();
            if (effect().shownFileFace() != nullptr)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string display() const { return hostcall::callText(FF_GET_PARAMETER_DISPLAY, fontFile, instance); }

    testfiles::ScratchFolder scratch;   ///< the test's folder
};

TEST_F(FontFileInstance, TheFilesFaceReplacesFontUntilThePathIsEmptied)
{
    const std::string anton = frame();
    const std::string path = testfonts::debianFonts()[0].path;
    ASSERT_EQ(hostcall::setText(instance, fontFile, path.c_str()), FF_SUCCESS);
    EXPECT_EQ(display(), path) << "the path shows until the face is made";
    ASSERT_TRUE(framesUntilFileFace());
    EXPECT_EQ(effect().loadedFileFace(), effect().shownFileFace());
    EXPECT_EQ(effect().loadedFontIndex(), -1);
    EXPECT_EQ(display(), effect().shownFileFace()->displayName);
    EXPECT_EQ(display().rfind("DejaVu Sans", 0), 0u) << display();
    const std::string dejaVu = frame();
    EXPECT_TRUE(dejaVu != anton);

    // "Font" changes nothing while the file's face is shown.
    ASSERT_EQ(hostcall::setFloat(instance, fontChoice, 1.0f), FF_SUCCESS);
    EXPECT_TRUE(frame() == dejaVu);
    ASSERT_EQ(hostcall::setFloat(instance, fontChoice, 0.0f), FF_SUCCESS);

    // A file that cannot give a face keeps the face shown, and says so once.
    const std::string notAFont = scratch / "names.ttf";
    testfiles::writeFile(notAFont, "ANNA\n");
    ASSERT_EQ(hostcall::setText(instance, fontFile, notAFont.c_str()), FF_SUCCESS);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto refusals = [&] {
        size_t count = 0;
        for (const std::string& line : testlog::received())
            count += line.find("is not a usable font") != std::string::npos ? 1 : 0;
        return count;
    };
    while (refusals() == 0 && std::chrono::steady_clock::now() < giveUp)
        EXPECT_TRUE(frame() == dejaVu);
    EXPECT_EQ(refusals(), 1u);
    EXPECT_TRUE(frame() == dejaVu);
    EXPECT_EQ(display(), notAFont);

    // An empty path returns to "Font" at once, with the very same picture as before.
    ASSERT_EQ(hostcall::setText(instance, fontFile, ""), FF_SUCCESS);
    EXPECT_TRUE(frame() == anton);
    EXPECT_EQ(effect().shownFileFace(), nullptr);
    EXPECT_EQ(effect().loadedFileFace(), nullptr);
    EXPECT_EQ(effect().loadedFontIndex(), 0);
}

TEST_F(FontFileInstance, TheFaceComesBackAfterAGlRestart)
{
    ASSERT_EQ(hostcall::setText(instance, fontFile, testfonts::debianFonts()[1].path.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntilFileFace());
    const std::string before = frame();
    auto* plugin = static_cast<lettora::Lettora*>(static_cast<CFFGLPlugin*>(instance));
    ASSERT_EQ(plugin->DeInitGL(), FF_SUCCESS);
    const FFGLViewportStruct viewport{0, 0, 192, 108};
    ASSERT_EQ(plugin->InitGL(&viewport), FF_SUCCESS);
    EXPECT_EQ(effect().loadedFileFace(), nullptr) << "a GL restart lets go of the atlas";
    EXPECT_TRUE(frame() == before);
    EXPECT_EQ(effect().loadedFileFace(), effect().shownFileFace());
}

TEST_F(FontFileInstance, NoThreadOutlivesTheLastInstance)
{
    ASSERT_EQ(hostcall::setText(instance, fontFile, testfonts::debianFonts()[0].path.c_str()), FF_SUCCESS);
    frame();
    EXPECT_TRUE(fontfile::FontFileSource::makerRunning());
    // Gone while its face is being made: the build stops before the next glyph.
    ASSERT_EQ(hostcall::callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
    instance = nullptr;
    EXPECT_FALSE(fontfile::FontFileSource::makerRunning());
}

} // namespace
