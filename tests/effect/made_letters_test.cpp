// Letters beyond a face's atlas through plugMain: a name whose letters are
// being made waits while the name before stays, a new face waits while it
// cannot draw the name on the wall, names of the face's own set draw as they
// did, letters no font of the face has show as "?" with one log line, a GL
// restart uploads the made letters again, a font file makes every letter its
// font has, and no thread outlives the last instance.
#include "letter_maker/letter_maker.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/plug_main_instance.h"
#include "tests/support/scratch_folder.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ffgl;

constexpr uint32_t namesText = 0;
constexpr uint32_t change = 1;
constexpr uint32_t nextName = 3;
constexpr uint32_t uppercase = 5;
constexpr uint32_t transition = 6;
constexpr uint32_t fontChoice = 8;
constexpr uint32_t namesFile = 29;
constexpr uint32_t fontFile = 30;

class MadeLetters : public testeffect::PlugMainInstanceTest {
protected:
    void SetUp() override
    {
        startInstance(192, 108);
        // Names that stay, without transitions: every frame of one name in one face is the same picture.
        ASSERT_EQ(hostcall::setFloat(instance, change, 4.0f), FF_SUCCESS);       // Manual
        ASSERT_EQ(hostcall::setFloat(instance, transition, 0.0f), FF_SUCCESS);   // Cut
    }

    /// Renders frames until `done` holds, keeping each picture; false when it did not
    /// within a generous bound (the letters take milliseconds to a second).
    bool framesUntil(const std::function<bool()>& done, std::vector<std::string>* pictures = nullptr)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            std::string picture = frame();
            if (done())
                return true;
            if (pictures != nullptr)
                pictures->push_back(std::move(picture));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    /// Whether the wall shows `name` and nothing more is coming for it.
    bool showing(const std::u32string& name) const
    {
        return effect().wallName().shows() && effect().wallName().name() == name;
    }

    bool madeInLoadedFace(char32_t c) const
    {
        const lettermaker::GrownFace* grown = effect().loadedGrownFace();
        return grown != nullptr && text::findGlyphIn(grown->glyphs.data(), int32_t(grown->glyphs.size()), uint32_t(c));
    }

    std::size_t linesWith(const std::string& part) const
    {
        std::size_t count = 0;
        for (const std::string& line : testlog::received())
            count += line.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

};

TEST_F(MadeLetters, EveryFrameShowsTheNameBeforeOrTheFinishedName)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "ANNA"), FF_SUCCESS);
    const std::string anna = frame();
    ASSERT_EQ(hostcall::setText(instance, namesText, "ŁUKASZ"), FF_SUCCESS);
    std::vector<std::string> waiting;
    ASSERT_TRUE(framesUntil([&] { return showing(U"ŁUKASZ"); }, &waiting));
    EXPECT_TRUE(madeInLoadedFace(U'Ł'));
    const std::string lukasz = frame();
    EXPECT_NE(lukasz, anna);
    for (std::size_t i = 0; i < waiting.size(); ++i)
        EXPECT_TRUE(waiting[i] == anna) << "frame " << i << " while the letters were made";
    EXPECT_EQ(linesWith("cannot draw"), 0u);
}

TEST_F(MadeLetters, NamesOfTheFacesOwnSetDrawAsBeforeOnceTheFaceHasGrown)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "ANNA|ŻANETA"), FF_SUCCESS);
    const std::string anna = frame();
    ASSERT_TRUE(framesUntil([&] { return madeInLoadedFace(U'Ż') && !effect().loadedGrownFace()->pending.size(); }));
    EXPECT_GT(effect().loadedFont().height, effect().loadedGrownFace()->basePixels.height) << "the atlas grew";
    EXPECT_TRUE(frame() == anna) << "the face's own letters draw exactly as from its own atlas";
    ASSERT_EQ(hostcall::setFloat(instance, nextName, 1.0f), FF_SUCCESS);
    EXPECT_TRUE(showing(U"ŻANETA") || (frame(), showing(U"ŻANETA")));
}

TEST_F(MadeLetters, AFontSwitchWaitsWhileTheNewFaceCannotDrawTheNameOnTheWall)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "ŁUKASZ"), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"ŁUKASZ"); }));
    const std::string anton = frame();
    ASSERT_EQ(hostcall::setFloat(instance, fontChoice, 1.0f), FF_SUCCESS);   // Bebas Neue
    std::vector<std::string> waiting;
    ASSERT_TRUE(framesUntil([&] { return effect().loadedFontIndex() == 1; }, &waiting));
    EXPECT_TRUE(madeInLoadedFace(U'Ł')) << "the new face comes with the letter the name needs";
    const std::string bebas = frame();
    EXPECT_NE(bebas, anton);
    for (const std::string& picture : waiting)
        EXPECT_TRUE(picture == anton);
    // Back to a face whose letters were made before: made again, with the same wait.
    ASSERT_EQ(hostcall::setFloat(instance, fontChoice, 0.0f), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return effect().loadedFontIndex() == 0; }));
    EXPECT_TRUE(frame() == anton);
}

TEST_F(MadeLetters, ANameWaitsForItsLettersAndTheNameBeforeStaysMeanwhile)
{
    // A switch of "Uppercase" makes other letters: the small ones.
    ASSERT_EQ(hostcall::setText(instance, namesText, "Ana|Żaneta"), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"ANA"); }));
    const std::string ana = frame();
    ASSERT_EQ(hostcall::setFloat(instance, uppercase, 0.0f), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"Ana"); }));
    ASSERT_EQ(hostcall::setFloat(instance, nextName, 1.0f), FF_SUCCESS);
    std::vector<std::string> waiting;
    ASSERT_TRUE(framesUntil([&] { return showing(U"Żaneta"); }, &waiting));
    EXPECT_TRUE(madeInLoadedFace(U'ż') || madeInLoadedFace(U'Ż'));
    const std::string smallAna = waiting.empty() ? std::string() : waiting.front();
    for (const std::string& picture : waiting)
        EXPECT_TRUE(picture == smallAna) << "the name before stays";
    EXPECT_NE(ana, frame());
}

TEST_F(MadeLetters, LettersNoFontOfTheFaceHasShowAsQuestionMarksWithOneLogLine)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "SNOW☃|ANNA"), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"SNOW☃"); }));
    const lettermaker::GrownFace* grown = effect().loadedGrownFace();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->missing, U"☃");
    EXPECT_EQ(effect().loadedFont().findGlyph(U'☃'), nullptr) << "drawn as the face's \"?\"";
    const std::string snow = frame();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(frame() == snow);
    EXPECT_EQ(linesWith("[QorFX] the name \"SNOW☃\" has letters the face \"Anton\" cannot draw: ☃ (U+2603)"), 1u);
}

TEST_F(MadeLetters, AGlRestartUploadsTheMadeLettersAgain)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "ŁUKASZ"), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"ŁUKASZ"); }));
    const std::string before = frame();
    auto* plugin = static_cast<lettora::Lettora*>(static_cast<CFFGLPlugin*>(instance));
    ASSERT_EQ(plugin->DeInitGL(), FF_SUCCESS);
    const FFGLViewportStruct viewport{0, 0, 192, 108};
    ASSERT_EQ(plugin->InitGL(&viewport), FF_SUCCESS);
    EXPECT_TRUE(frame() == before);
    EXPECT_TRUE(madeInLoadedFace(U'Ł'));
}

TEST_F(MadeLetters, AFontFileFaceMakesEveryLetterItsFontHas)
{
    ASSERT_EQ(hostcall::setText(instance, namesText, "ΣΩΚΡΆΤΗΣ|ЖЕНЯ|ŁUKASZ ŻÓŁĆ"), FF_SUCCESS);
    ASSERT_EQ(hostcall::setText(instance, fontFile, testfonts::dejaVuSansPath.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return effect().loadedFileFace() != nullptr && showing(U"ΣΩΚΡΆΤΗΣ"); }));
    const lettermaker::GrownFace* grown = effect().loadedGrownFace();
    ASSERT_NE(grown, nullptr);
    ASSERT_TRUE(framesUntil([&] { return effect().loadedGrownFace()->pending.empty(); }));
    grown = effect().loadedGrownFace();
    EXPECT_TRUE(grown->missing.empty()) << grown->missing.size() << " letters missing";
    for (char32_t c : std::u32string(U"ΣΩΚΡΆΤΗЖЕНЯŁŻĆ"))
        EXPECT_NE(effect().loadedFont().findGlyph(uint32_t(c)), nullptr) << "U+" << std::hex << uint32_t(c);
    // Only "Font"'s face, shown while the file's was made, lacked some.
    EXPECT_EQ(linesWith("the face \"" + effect().loadedFileFace()->displayName + "\" cannot draw"), 0u);
}

TEST_F(MadeLetters, ANamesFilesNamesGetTheirLettersInEitherCasing)
{
    // The watcher works out what the file's names ask of a face, for both casings.
    testfiles::ScratchFolder scratch;
    const std::string path = scratch / "namen.txt";
    testfiles::writeFile(path, "\xC5\x81ukasz\n\xC5\xBB" "aneta\n");
    ASSERT_EQ(hostcall::setText(instance, namesFile, path.c_str()), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"ŁUKASZ"); }));
    EXPECT_TRUE(madeInLoadedFace(U'Ł'));
    ASSERT_EQ(hostcall::setFloat(instance, uppercase, 0.0f), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"Łukasz"); }));
    ASSERT_EQ(hostcall::setFloat(instance, nextName, 1.0f), FF_SUCCESS);
    ASSERT_TRUE(framesUntil([&] { return showing(U"Żaneta"); }));
    EXPECT_TRUE(madeInLoadedFace(U'Ż'));
}

TEST_F(MadeLetters, NoThreadOutlivesTheLastInstance)
{
    // Every Cyrillic letter, both cases: the maker is busy for a while.
    std::string names;
    for (char32_t c = 0x0410; c <= 0x044F; ++c)
        names += text::encodeUtf8(std::u32string{c, c, U'|'});
    ASSERT_EQ(hostcall::setFloat(instance, uppercase, 0.0f), FF_SUCCESS);
    ASSERT_EQ(hostcall::setFloat(instance, fontChoice, 2.0f), FF_SUCCESS);   // Oswald Bold
    ASSERT_EQ(hostcall::setText(instance, namesText, names.c_str()), FF_SUCCESS);
    frame();
    EXPECT_TRUE(lettermaker::LetterLink::makerRunning());
    // Gone while its letters are made: the work stops before the next letter.
    ASSERT_EQ(hostcall::callValue(FF_DEINSTANTIATE_GL, 0, instance), FF_SUCCESS);
    instance = nullptr;
    EXPECT_FALSE(lettermaker::LetterLink::makerRunning());
}

} // namespace
