// Names in scripts that must be shaped, through plugMain with a font file of
// the script: the wall shows each name as HarfBuzz's own renderer draws the
// same font and text (hb-view), ink against ink at the same letter height;
// names that mix directions read as the bidirectional algorithm orders them;
// a wipe reveals a right-to-left name from the right; letter spacing never
// opens between joined letters; a built-in face shows such a name as "?".
#include "host/image_files.h"
#include "tests/shaping/script_names.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/glyph_ink.h"
#include "tests/support/harfbuzz_tools.h"
#include "tests/support/plug_main_instance.h"
#include "text/unicode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ffgl;
namespace fs = std::filesystem;

constexpr uint32_t namesText = 0;
constexpr uint32_t change = 1;
constexpr uint32_t nextName = 3;
constexpr uint32_t uppercase = 5;
constexpr uint32_t transition = 6;
constexpr uint32_t look = 7;
constexpr uint32_t fontChoice = 8;
constexpr uint32_t fit = 9;
constexpr uint32_t margin = 10;
constexpr uint32_t letterSpacing = 11;
constexpr uint32_t cameraInside = 12;
constexpr uint32_t cameraOutside = 13;
constexpr uint32_t ledDots = 15;
constexpr uint32_t insideLight = 19;
constexpr uint32_t outsideLight = 25;
constexpr uint32_t fontFile = 30;

constexpr int kWidth = 960;
constexpr int kHeight = 270;
/// Least share of the half-covered pixels the two pictures must have in common.
constexpr double kLeastOverlap = 0.9;

/// The same for a script whose reference picture is not the font's own drawing: hb-view
/// draws Noto Serif Tibetan's vowel signs lower than hb-shape's own positions and the
/// font's outlines put them ("ཤི" spans 1.53 em in the outlines, 1.465 em in hb-view's
/// picture at any size), so the two agree less there however the wall draws it.
double leastOverlapOf(const std::string& script)
{
    return script == "Tibetan" ? 0.75 : kLeastOverlap;
}

/// Frames step 0.05 s, so a transition's frames are known.
const bool fixedStep = [] {
    setenv("FXQOR_FIXED_DT", "0.05", 1);
    return true;
}();

class ShapedNames : public testeffect::PlugMainInstanceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixedStep);
        startInstance(kWidth, kHeight);
        // White letters on black, nothing of the camera: the picture is the letters' ink.
        set(change, 4.0f);          // Manual
        set(transition, 0.0f);      // Cut
        set(look, 9.0f);            // Custom
        for (uint32_t channel = 0; channel < 3; ++channel) {
            set(insideLight + channel, 1.0f);
            set(outsideLight + channel, 0.0f);
        }
        set(cameraInside, 0.0f);
        set(cameraOutside, 0.0f);
        set(ledDots, 0.0f);
        set(fit, 1.0f);             // Fit Inside
        set(margin, 0.05f);
        set(letterSpacing, 0.0f);   // hb-view adds none
        set(uppercase, 0.0f);
    }

    void set(uint32_t index, float value) { ASSERT_EQ(hostcall::setFloat(instance, index, value), FF_SUCCESS); }

    /// One frame's letters as ink, rows top to bottom.
    testink::InkPicture frameInk()
    {
        const std::vector<testgl::Rgba8> pixels = framePixels();
        testink::InkPicture ink;
        ink.width = kWidth;
        ink.height = kHeight;
        ink.ink.resize(pixels.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ink.ink[std::size_t(y) * kWidth + x] = pixels[std::size_t(kHeight - 1 - y) * kWidth + x].r;
        return ink;
    }

    /// Shows `name` in the font file's face; false when it did not come within a generous bound.
    bool show(const std::string& font, const std::u32string& name)
    {
        EXPECT_EQ(hostcall::setText(instance, fontFile, font.c_str()), FF_SUCCESS);
        EXPECT_EQ(hostcall::setText(instance, namesText, text::encodeUtf8(name + U"|x").c_str()), FF_SUCCESS);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            frameInk();
            const lettermaker::GrownFace* grown = effect().loadedGrownFace();
            if (effect().loadedFileFace() != nullptr && effect().loadedFileFace()->path == font &&
                effect().wallName().shows() && effect().wallName().name() == name && grown != nullptr &&
                grown->pending.empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    /// hb-view's picture of `name` with its ink as tall as `height` pixels.
    testink::InkPicture hbViewInkOfHeight(const std::string& font, const std::u32string& name, int height)
    {
        const std::string png = (fs::temp_directory_path() / ("lettora-hb-view-" + std::to_string(getpid()) + ".png")).string();
        std::string error;
        int pixelsPerEm = 100;
        testink::InkPicture ink;
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_TRUE(hbtools::drawWithHbView(font, hbtools::utf8Of(name), pixelsPerEm, png, error)) << error;
            ink = testink::readInkPng(png);
            const int drawn = inkHeight(ink);
            if (drawn <= 0 || drawn == height)
                break;
            pixelsPerEm = int(std::lround(pixelsPerEm * double(height) / drawn));
        }
        fs::remove(png);
        return ink;
    }

    static int inkHeight(const testink::InkPicture& ink)
    {
        int top = -1, bottom = -1;
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x)
                if (ink.at(x, y) >= 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    }

    /// The ink box of a picture: left, top, right, bottom (inclusive), of its half-covered pixels.
    static std::array<int, 4> inkBox(const testink::InkPicture& ink)
    {
        std::array<int, 4> box = {ink.width, ink.height, -1, -1};
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x)
                if (ink.at(x, y) >= 128)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }

    /// `picture`'s ink resampled (bilinear) to stand in `reference`'s ink box, on a picture of its size.
    static testink::InkPicture inkInBoxOf(const testink::InkPicture& picture, const testink::InkPicture& reference)
    {
        const std::array<int, 4> from = inkBox(picture);
        const std::array<int, 4> to = inkBox(reference);
        testink::InkPicture out;
        out.width = reference.width;
        out.height = reference.height;
        out.ink.assign(reference.ink.size(), 0);
        if (from[2] < from[0] || to[2] < to[0])
            return out;
        const double sx = double(from[2] - from[0] + 1) / double(to[2] - to[0] + 1);
        const double sy = double(from[3] - from[1] + 1) / double(to[3] - to[1] + 1);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const double u = from[0] + (x - to[0] + 0.5) * sx - 0.5;
                const double v = from[1] + (y - to[1] + 0.5) * sy - 0.5;
                const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
                const double fx = u - x0, fy = v - y0;
                const double value = picture.at(x0, y0) * (1 - fx) * (1 - fy) + picture.at(x0 + 1, y0) * fx * (1 - fy) +
                                     picture.at(x0, y0 + 1) * (1 - fx) * fy + picture.at(x0 + 1, y0 + 1) * fx * fy;
                out.ink[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = uint8_t(std::lround(value));
            }
        return out;
    }

    /// The first and last columns with ink.
    static std::pair<int, int> inkColumns(const testink::InkPicture& ink)
    {
        int left = -1, right = -1;
        for (int x = 0; x < ink.width; ++x)
            for (int y = 0; y < ink.height; ++y)
                if (ink.at(x, y) >= 128) {
                    if (left < 0)
                        left = x;
                    right = x;
                    break;
                }
        return {left, right};
    }

};

class ScriptOnTheWall : public ShapedNames, public ::testing::WithParamInterface<shapingtest::ScriptName> {};

TEST_P(ScriptOnTheWall, ShowsTheInkHbViewDraws)
{
    const shapingtest::ScriptName& c = GetParam();
    ASSERT_TRUE(show(c.font, c.name)) << c.script;
    const testink::InkPicture wall = frameInk();
    const int height = inkHeight(wall);
    ASSERT_GT(height, 40) << c.script;
    const testink::InkPicture reference = hbViewInkOfHeight(c.font, c.name, height);
    // hb-view's cairo hints the font (an unhinted one, such as Noto Serif Tibetan, by
    // FreeType's autohinter, which stretches it by a few per cent): the wall's ink is
    // brought to the reference's ink box before the two are compared.
    const testink::InkPicture fitted = inkInBoxOf(wall, reference);
    const testink::InkAgreement agreement = testink::compareInk(fitted, reference, 4);
    EXPECT_GE(agreement.overlap, leastOverlapOf(c.script))
        << c.script << ": overlap " << agreement.overlap << " (wall " << agreement.inkA << ", hb-view " << agreement.inkB
        << " pixels)";
    if (agreement.overlap < leastOverlapOf(c.script)) {
        testink::writeInkPng((fs::temp_directory_path() / "lettora-wall.png").string(), fitted);
        testink::writeInkPng((fs::temp_directory_path() / "lettora-hb-view.png").string(), reference);
    }
    EXPECT_TRUE(effect().loadedGrownFace()->missing.empty()) << c.script;
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, ScriptOnTheWall, ::testing::ValuesIn(shapingtest::scriptNames()));

TEST_F(ShapedNames, NamesThatMixDirectionsReadAsTheAlgorithmOrdersThem)
{
    // hb-view shapes one run at a time: the order of the runs is checked on the wall's
    // layout, each run's glyphs on the characters of its part of the name.
    for (const shapingtest::MixedName& mixed : shapingtest::mixedNames()) {
        SCOPED_TRACE(mixed.what);
        ASSERT_TRUE(show(mixed.font, mixed.name));
        EXPECT_GT(inkHeight(frameInk()), 20);
        bool shapes = false;
        const lettermaker::ShapedLayout* layout =
            lettermaker::shapedLayoutOf(effect().loadedGrownFace(), mixed.name, shapes);
        if (!mixed.rightToLeft && mixed.name.find_first_of(U"\u05D0\u05D3\u05E0\u05D4\u0639\u0644\u064A") ==
                                      std::u32string::npos) {
            EXPECT_FALSE(shapes) << "a name of scripts that need no shaping is drawn letter by letter";
            continue;
        }
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->rightToLeft, mixed.rightToLeft);
        // Where each expected run's characters are in the name.
        std::vector<std::pair<uint32_t, uint32_t>> spans;
        for (const shapingtest::ExpectedRun& run : mixed.drawn) {
            const std::size_t at = mixed.name.find(run.text);
            ASSERT_NE(at, std::u32string::npos);
            spans.emplace_back(uint32_t(at), uint32_t(at + run.text.size()));
        }
        // Left to right as drawn: the runs in the expected order, each read in its direction.
        std::size_t run = 0;
        uint32_t previousCluster = 0;
        bool first = true;
        for (const lettermaker::ShapedPlace& place : layout->glyphs) {
            while (run < spans.size() && !(place.cluster >= spans[run].first && place.cluster < spans[run].second)) {
                ++run;
                first = true;
            }
            ASSERT_LT(run, spans.size()) << "glyph of cluster " << place.cluster << " out of the expected order";
            if (!first) {
                if (mixed.drawn[run].rightToLeft) {
                    EXPECT_LE(place.cluster, previousCluster);
                } else {
                    EXPECT_GE(place.cluster, previousCluster);
                }
            }
            previousCluster = place.cluster;
            first = false;
        }
        for (std::size_t k = 1; k < layout->glyphs.size(); ++k)
            EXPECT_LE(layout->glyphs[k - 1].x, layout->glyphs[k].x + 1e-4f) << "drawn left to right";
    }
}

TEST_F(ShapedNames, AWipeRevealsARightToLeftNameFromTheRight)
{
    set(transition, 3.0f);   // Wipe, 0.25 s
    for (const auto& c : {std::make_pair(testfonts::dejaVuSansPath, std::u32string(U"שלום רב")),
                          std::make_pair(testfonts::dejaVuSansPath, std::u32string(U"SHALOM RAV"))}) {
        SCOPED_TRACE(hbtools::utf8Of(c.second));
        ASSERT_EQ(hostcall::setText(instance, fontFile, c.first.c_str()), FF_SUCCESS);
        ASSERT_EQ(hostcall::setText(instance, namesText, text::encodeUtf8(U"X|" + c.second).c_str()), FF_SUCCESS);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(effect().loadedFileFace() != nullptr && effect().wallName().name() == U"X") &&
               std::chrono::steady_clock::now() < giveUp)
            frameInk();
        ASSERT_EQ(hostcall::setFloat(instance, nextName, 1.0f), FF_SUCCESS);
        testink::InkPicture partial;
        while (effect().wallName().name() != c.second && std::chrono::steady_clock::now() < giveUp)
            partial = frameInk();
        ASSERT_EQ(effect().wallName().name(), c.second);
        partial = frameInk();   // the second frame of the wipe: part of the name shows
        for (int frame = 0; frame < 10; ++frame)
            frameInk();
        const testink::InkPicture whole = frameInk();
        const std::pair<int, int> shown = inkColumns(partial);
        const std::pair<int, int> all = inkColumns(whole);
        ASSERT_GE(shown.first, 0) << "some of the name shows during the wipe";
        const bool rightToLeft = c.second.front() == U'ש';
        if (rightToLeft) {
            EXPECT_EQ(shown.second, all.second) << "the right end shows first";
            EXPECT_GT(shown.first, all.first + 20);
        } else {
            EXPECT_EQ(shown.first, all.first) << "the left end shows first";
            EXPECT_LT(shown.second, all.second - 20);
        }
        ASSERT_EQ(hostcall::setFloat(instance, nextName, 0.0f), FF_SUCCESS);
    }
}

TEST_F(ShapedNames, LetterSpacingNeverOpensBetweenJoinedLetters)
{
    const std::string arabic = testfonts::notoFont("NotoSansArabic-Regular.ttf");
    ASSERT_TRUE(show(arabic, U"محمد"));
    const int joined = inkColumns(frameInk()).second - inkColumns(frameInk()).first;
    set(letterSpacing, 0.4f);
    const testink::InkPicture spaced = frameInk();
    // Fit Inside keeps the name's proportions: the same ink, as wide as before.
    EXPECT_NEAR(inkColumns(spaced).second - inkColumns(spaced).first, joined, 2);
    // Letters that do not join take the spacing.
    ASSERT_TRUE(show(arabic, U"داود"));
    set(letterSpacing, 0.0f);
    const std::pair<int, int> tight = inkColumns(frameInk());
    set(letterSpacing, 0.4f);
    const std::pair<int, int> wide = inkColumns(frameInk());
    EXPECT_NE(wide, tight);
}

TEST_F(ShapedNames, ABuiltInFaceShowsSuchANameAsQuestionMarksAndNamesAFontFileForIt)
{
    set(fontChoice, 0.0f);
    // A name no other case shows: each name's missing letters are logged once per process.
    ASSERT_EQ(hostcall::setText(instance, namesText, "سمير|x"), FF_SUCCESS);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(effect().wallName().shows() && effect().wallName().name() == U"سمير") &&
           std::chrono::steady_clock::now() < giveUp)
        frameInk();
    ASSERT_EQ(effect().wallName().name(), U"سمير");
    bool shapes = true;
    EXPECT_EQ(lettermaker::shapedLayoutOf(effect().loadedGrownFace(), U"سمير", shapes), nullptr);
    EXPECT_FALSE(shapes) << "drawn letter by letter, as the face's \"?\"";
    std::size_t lines = 0;
    for (const std::string& line : testlog::received())
        lines += line.find("the name \"سمير\" has letters the face \"Anton\" cannot draw") != std::string::npos &&
                 line.find("a font file that has them (\"Font File\") shows them") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

} // namespace
