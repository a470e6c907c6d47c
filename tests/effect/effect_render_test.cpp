// The effect's pictures, rendered by the real module inside the headless host
// and checked against the colour and geometry formulas.
#include "effect/look_table.h"
#include "effect/name_fit.h"
#include "fonts/font_catalogue.h"
#include "host/plugin_host.h"
#include "tests/support/gl_test_fixture.h"
#include "text/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Every frame steps 0.025 s, so a transition's age is a whole number of frames.
const bool fixedStep = [] {
    // Runs during static initialisation, before any test loads the module. The final 1 replaces a
    // value already present in the environment.
    setenv("FXQOR_FIXED_DT", "0.025", 1);
    return true;
}();

struct Colour {
    float r, g, b;   ///< components, 0 to 1
};

Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour fromRgb(const lettora::Rgb& c)
{
    return {c.r, c.g, c.b};
}

/// Bounding box of the pixels that differ from a colour; rows counted from the bottom.
struct InkBox {
    // The box starts inside out, so the first differing pixel sets all four edges and a negative
    // `right` means none was found. Edges are inclusive, hence the + 1 in the sizes: left 10 and
    // right 189 is 180 wide.
    int left = 1 << 30, bottom = 1 << 30, right = -1, top = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

// Gives each test a freshly loaded module with a 200 by 100 output, manual name changes, no
// transition effect, no LED dots and an opaque grey input. Tests then change only the settings
// they are about. TearDown turns recorded state violations into failures, so every test on this
// fixture checks them as well.
class EffectRender : public testgl::GlTest {
protected:
    static constexpr int width = 200;
    static constexpr int height = 100;

    void SetUp() override
    {
        ASSERT_TRUE(fixedStep);
        testgl::GlTest::SetUp();
        std::string error;
        // An ASSERT leaves SetUp at the first failure, so no later step runs on a half-prepared
        // host. Settings follow instantiate because they are made on the running instance.
        ASSERT_TRUE(host.load(LETTORA_MODULE_PATH, error)) << error;
        ASSERT_TRUE(host.attachGl(width, height, error)) << error;
        ASSERT_TRUE(host.instantiate(error)) << error;
        set("Change", "Manual (Next Name)");
        set("Transition", "Cut");
        set("LED Dots", "0");
        setGreyInput(128, 255);
    }

    void TearDown() override
    {
        // ADD_FAILURE does not return, so all violations are listed and the clean-up below still
        // runs.
        for (const host::StateViolation& violation : host.violations())
            ADD_FAILURE() << violation.call << ": " << violation.item << ": " << violation.detail;
        host.unload();
        testgl::GlTest::TearDown();
    }

    void set(const std::string& name, const std::string& value)
    {
        std::string error;
        // A failed ASSERT returns from this helper only; the calling test carries on, marked as
        // failed.
        ASSERT_TRUE(host.setParameterByName(name, value, error)) << error;
    }

    void setGreyInput(uint8_t grey, uint8_t alpha)
    {
        // The picture is uniform, so stretching its 64 by 64 pixels over the output leaves the
        // expected colour the same everywhere.
        host::Image image = host::Image::blank(64, 64);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = grey;
            image.rgba[i + 3] = alpha;
        }
        host.setInput(image);
    }

    host::Image frame()
    {
        std::string error;
        // EXPECT is used because an ASSERT cannot return from a function with a result. Each call
        // also advances the fixed clock by one step, so the tests measure time by counting calls.
        EXPECT_TRUE(host.processFrame(error)) << error;
        host::Image image;
        host.readOutput(image);
        return image;
    }

    /// Fires "Next Name" for the next frame.
    void nextName()
    {
        set("Next Name", "0");
        set("Next Name", "1");
    }

    /// Pixel at x from the left, y from the bottom.
    static Colour at(const host::Image& image, int x, int y)
    {
        // Image rows are stored from the top, so in a 100 px picture y = 0 reads row 99.
        const uint8_t* p = image.pixel(x, image.height - 1 - y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    static uint8_t alphaAt(const host::Image& image, int x, int y) { return image.pixel(x, image.height - 1 - y)[3]; }

    static InkBox inkBox(const host::Image& image, const Colour& background)
    {
        InkBox box;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const Colour c = at(image, x, y);
                // The three channel differences are summed against six 8-bit levels. One level of
                // rounding in each channel adds up to 3 and still counts as background.
                if (std::fabs(c.r - background.r) + std::fabs(c.g - background.g) + std::fabs(c.b - background.b) >
                    6.0f / 255.0f) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
            }
        return box;
    }

    host::PluginHost host;
};

void expectColour(const Colour& actual, const Colour& expected, const std::string& what)
{
    // One and a half 8-bit levels: an expected 100.4 accepts stored values from 99 to 101, which
    // leaves room for rounding.
    const float tolerance = 1.5f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(EffectRender, BackgroundOfEveryLookFollowsTheToneMap)
{
    const float grey = 128.0f / 255.0f;
    const float contrast = 1.25f;
    // Contrast stretches the grey about 0.5: 128/255 is 0.50196 and becomes 0.50245.
    const float tone = std::clamp((grey - 0.5f) * contrast + 0.5f, 0.0f, 1.0f);
    set("Margin", "0.3");   // a wide frame of pure background
    for (int look = 0; look < lettora::lookCount; ++look) {
        for (float camera : {0.0f, 0.35f, 1.0f}) {
            set("Look", lettora::lookTable[look].name);
            set("Camera Outside", std::to_string(camera));
            const host::Image image = frame();
            Colour dark = fromRgb(lettora::lookTable[look].darkOutside);
            Colour light = fromRgb(lettora::lookTable[look].lightOutside);
            // The last look is expected to show these two colours in place of its table entry.
            if (look == lettora::lookCount - 1) {
                dark = {0.0f, 0.0f, 0.0f};
                light = {0.9f, 0.1f, 0.12f};
            }
            // In the first mode the untoned grey is laid over the dark colour, so camera 0 gives
            // `dark` and 1 gives the grey. In the other, camera 0 gives `light` and 1 gives the
            // toned blend of dark and light.
            const Colour expected = lettora::lookTable[look].mode == lettora::LookMode::CameraInBackground
                                        ? mix(dark, {grey, grey, grey}, camera)
                                        : mix(light, mix(dark, light, tone), camera);
            const std::string what = std::string(lettora::lookTable[look].name) + " at " + std::to_string(camera);
            expectColour(at(image, 2, 2), expected, what);
            // The opposite corner must match too, so a background that varies across the picture
            // would fail.
            expectColour(at(image, width - 3, height - 3), expected, what);
            EXPECT_EQ(alphaAt(image, 2, 2), 255) << what;
        }
    }
}

TEST_F(EffectRender, MixZeroGivesTheInputBackAndMixOneIsOpaque)
{
    // A half-transparent input tells the two ends apart: at mix 0 its alpha of 128 must come back,
    // while at mix 1 every pixel must be 255.
    setGreyInput(90, 128);
    set("Mix", "0");
    const host::Image input = frame();
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 7) {
            const uint8_t* p = input.pixel(x, y);
            ASSERT_NEAR(p[0], 90, 1) << x << "," << y;
            ASSERT_NEAR(p[3], 128, 1) << x << "," << y;
        }
    set("Mix", "1");
    const host::Image effect = frame();
    // Starts at byte 3 and steps by 4, so it visits just the alpha bytes; i / 4 is the pixel
    // number.
    for (size_t i = 3; i < effect.rgba.size(); i += 4)
        ASSERT_EQ(effect.rgba[i], 255) << "pixel " << i / 4;
}

TEST_F(EffectRender, FlashWhitensBackgroundAndLettersOnTheFrameOfAChange)
{
    set("Names", "I");
    set("Transition", "Flash");
    const host::Image before = frame();
    const Colour background = at(before, 0, 0);
    // The stem of a centred "I" covers the middle of the frame, so one picture supplies both the
    // letter and the background colour before the change.
    const Colour letter = at(before, width / 2, height / 2);
    nextName();
    const host::Image flashed = frame();
    // The background goes 51 percent of the way to white and the letter 85 percent. A channel at
    // 0.2 would become 0.608 in one and 0.88 in the other.
    expectColour(at(flashed, 0, 0), mix(background, {1, 1, 1}, 0.51f), "background");
    expectColour(at(flashed, width / 2, height / 2), mix(letter, {1, 1, 1}, 0.85f), "letter");
    for (int step = 0; step < 5; ++step)
        frame();   // 0.125 s later the flash is over
    // This call renders one more frame, so the colour is read at 0.15 s.
    expectColour(at(frame(), width / 2, height / 2), letter, "letter after the flash");
}

TEST_F(EffectRender, WipeRevealsGlyphsFromLeftToRight)
{
    set("Names", "MMMM");
    set("Transition", "Wipe");
    const Colour background = at(frame(), 0, 0);
    nextName();
    // The frame right after nextName has age 0. The background colour was taken earlier, from a
    // corner without ink.
    EXPECT_TRUE(inkBox(frame(), background).empty()) << "nothing shows on the frame of the change";
    host::Image image;
    for (int step = 0; step < 5; ++step)
        image = frame();   // age 0.125 s: glyphs with centres in the left half
    // At half time two of the four equal letters should show. The ink must start by x = 25 and end
    // between 90 and 102, around the gap between the second and third letter.
    const InkBox half = inkBox(image, background);
    ASSERT_FALSE(half.empty());
    EXPECT_LE(half.left, width / 8);
    EXPECT_LE(half.right, width / 2 + 2);
    EXPECT_GE(half.right, width / 2 - 10);
    // Five more frames bring the age to 0.25 s, when the last letter must reach x = 175 or beyond.
    for (int step = 0; step < 5; ++step)
        image = frame();
    EXPECT_GE(inkBox(image, background).right, width - width / 8);
}

TEST_F(EffectRender, ZoomStartsTwelvePercentLarger)
{
    set("Names", "HH");
    set("Fit", "Fit Inside");
    set("Margin", "0.2");
    set("Transition", "Zoom");
    const Colour background = at(frame(), 0, 0);
    nextName();
    // Measured at age 0, where the letters are largest. The margin of 0.2 is 20 px a side, so the
    // resting box is at most 160 by 60 and even 12 percent more, 179 by 67, is not cut by the
    // frame.
    const InkBox zoomed = inkBox(frame(), background);
    host::Image image;
    // Ten frames are 0.25 s, after which the name is measured at its resting size.
    for (int step = 0; step < 10; ++step)
        image = frame();
    const InkBox rest = inkBox(image, background);
    ASSERT_FALSE(zoomed.empty());
    ASSERT_FALSE(rest.empty());
    // Edges fall on whole pixels, hence the slack: a resting width of 100 accepts 109.5 to 114.5.
    EXPECT_NEAR(zoomed.width(), rest.width() * 1.12, 2.5);
    EXPECT_NEAR(zoomed.height(), rest.height() * 1.12, 2.5);
    // left + right is twice the centre, so a tolerance of 2 lets the centre move by 1 px. This
    // shows that the zoom grows from the middle.
    EXPECT_NEAR(zoomed.left + zoomed.right, rest.left + rest.right, 2.0);
}

TEST_F(EffectRender, FitModesPlaceTheInkBox)
{
    // Margin 0.1 of 100 px: 10 px on every side.
    set("Margin", "0.1");
    set("Names", "H");
    const Colour background = at(frame(), 0, 0);

    // The measured box comes from the glyph boxes less their distance-field margin; those
    // boxes are whole atlas pixels, so their right and top edges may overshoot the outline
    // by up to one atlas pixel (1/64 em, about 6 px for a stretched "H" here).
    const InkBox stretched = inkBox(frame(), background);
    // With inclusive edges a 10 px margin puts the ink at 10 to 189 across and 10 to 89 up. The
    // right edge accepts 182 to 190 for the overshoot described above.
    EXPECT_NEAR(stretched.left, 10, 1.5);
    EXPECT_LE(stretched.right, width - 11 + 1);
    EXPECT_GE(stretched.right, width - 11 - 7);
    EXPECT_NEAR(stretched.bottom, 10, 1.5);
    EXPECT_NEAR(stretched.top, height - 11, 1.5);

    set("Fit", "Fit Inside");
    set("Names", "HHHHHH");   // wider than the frame's aspect: bands above and below
    const InkBox inside = inkBox(frame(), background);
    // The width is the limit here, so the sides meet the margins as before while the bottom edge
    // stays clear of its own. Equal bands mean bottom = 99 - top.
    EXPECT_NEAR(inside.left, 10, 1.5);
    EXPECT_LE(inside.right, width - 11 + 1);
    EXPECT_GE(inside.right, width - 11 - 3);
    EXPECT_GT(inside.bottom, 12);
    EXPECT_NEAR(inside.bottom, height - 1 - inside.top, 1.5);

    set("Fit", "Fit Height");
    const InkBox tall = inkBox(frame(), background);   // about 290 px of letters in a 200 px frame
    // Only the height is fitted now: top and bottom meet the margins and both sides run past
    // theirs.
    EXPECT_LT(tall.left, 10);
    EXPECT_GT(tall.right, width - 11);
    EXPECT_NEAR(tall.bottom, 10, 1.5);
    EXPECT_NEAR(tall.top, height - 11, 1.5);
}

// A glyph whose centre lies right of the frame is left out even without a wipe, while
// one whose centre lies left of the frame is drawn: a long name in "Fit Height" is cut
// where its glyph centres cross the right edge.
TEST(EffectGeometry, GlyphCentredRightOfTheFrameIsNotDrawn)
{
    // The layout is worked out here first, to find a frame with a suitable glyph, and the module
    // then draws that frame. The 0.02 and 0.03 used below must agree with what the module applies
    // by itself, since the test does not set them there; otherwise the computed x positions would
    // not be those in the picture.
    const std::u32string name = U"MMMMMMMMMM";
    text::FontAtlas font;
    font.adoptFace(fonts::defaultFontFace(), fonts::defaultFontFace().atlasWidth, fonts::defaultFontFace().atlasHeight);
    float x0, y0, x1, y1;
    ASSERT_TRUE(font.measure(name, 0.02f, x0, y0, x1, y1));
    std::vector<text::GlyphQuad> quads;
    font.layout(name, quads, 0.02f, 0.0f, 0.0f, 0);
    // Find a frame width where the last glyph reaching into the frame has its centre outside it.
    const int height = 100;
    // The height stays at 100 while the width grows, which moves the right edge across the row of
    // glyphs.
    for (int width = 160; width < 400; ++width) {
        const lettora::NameFit fit = lettora::fitName(float(width), float(height), 0.03f, lettora::FitHeight, x0, y0, x1, y1);
        // Starts at 1 because each glyph is compared with the one before it.
        for (size_t i = 1; i < quads.size(); ++i) {
            const float left = quads[i].x0 * fit.sx + fit.offX;
            const float right = quads[i].x1 * fit.sx + fit.offX;
            // Glyph boxes carry the distance-field margin (range / 2 + 2 atlas pixels) around the ink.
            const float marginPx = (0.5f * font.pxRange + 2.0f) / 64.0f * fit.sx;
            const float inkLeft = left + marginPx;
            const float previousRight = quads[i - 1].x1 * fit.sx + fit.offX - marginPx;
            // The ink must begin over 4 px inside the frame, so the glyph would be seen if it were
            // drawn; its centre must lie past the edge; and over 2 px must separate it from the
            // previous ink. At width 200, a box from 190 to 216 has its centre at 203 and meets
            // the second condition.
            if (inkLeft < width - 4 && (left + right) * 0.5f > width && previousRight + 2 < inkLeft) {
                SCOPED_TRACE("width " + std::to_string(width));
                // This test has no fixture, so it obtains the GL context itself, and only once a
                // matching width is found.
                const std::string error = testgl::ensureGl();
                ASSERT_TRUE(error.empty()) << error;
                host::PluginHost host;
                std::string failure;
                ASSERT_TRUE(host.load(LETTORA_MODULE_PATH, failure)) << failure;
                ASSERT_TRUE(host.attachGl(width, height, failure)) << failure;
                ASSERT_TRUE(host.instantiate(failure)) << failure;
                for (const char* setting : {"Fit=Fit Height", "LED Dots=0", "Names=MMMMMMMMMM"}) {
                    const std::string text = setting;
                    const size_t equals = text.find('=');
                    ASSERT_TRUE(host.setParameterByName(text.substr(0, equals), text.substr(equals + 1), failure));
                }
                host.setInput(host::Image::blank(8, 8));
                ASSERT_TRUE(host.processFrame(failure)) << failure;
                host::Image image;
                host.readOutput(image);
                // The corner pixel stands for the background in both scans below.
                const uint8_t* reference = image.pixel(0, 0);
                int inkColumns = 0;
                // Starts past the previous letter's soft edge: 180.3 rounds up to 181, and the
                // scan begins at 183.
                for (int x = static_cast<int>(std::ceil(previousRight)) + 2; x < width; ++x)
                    for (int y = 10; y < height - 10; ++y) {
                        const uint8_t* p = image.pixel(x, y);
                        if (std::abs(p[0] - reference[0]) + std::abs(p[1] - reference[1]) + std::abs(p[2] - reference[2]) > 6) {
                            ++inkColumns;
                            // One differing pixel is enough, so a column is counted once.
                            break;
                        }
                    }
                EXPECT_EQ(inkColumns, 0) << "the glyph with ink from x = " << inkLeft << " is drawn";
                // Its mirror image on the left, centred left of the frame, is drawn.
                int leftInk = 0;
                // A letter cut by the left edge leaves ink in column 1. Only the red channel is
                // compared, and one differing row suffices.
                for (int y = 10; y < height - 10; ++y) {
                    const uint8_t* p = image.pixel(1, y);
                    leftInk += std::abs(p[0] - reference[0]) > 6 ? 1 : 0;
                }
                EXPECT_GT(leftInk, 0);
                host.unload();
                // One matching width settles the test. FAIL below is reached only when no width
                // matches, so the test cannot pass without having drawn a frame.
                return;
            }
        }
    }
    FAIL() << "no frame width puts a glyph centre just right of the frame";
}

// A host that composes layers in one framebuffer hands the effect a viewport that
// does not start at (0, 0): the picture lands in that viewport, exactly as it would
// in a framebuffer of its own, and no pixel outside it changes.
TEST_F(EffectRender, OffsetViewportInALargerFramebufferGetsThePictureAndNothingElse)
{
    // The two offsets differ, so swapping them would show. The larger framebuffer also leaves 30
    // px free on the right and 20 px at the top, which gives every side pixels to check.
    constexpr int left = 40;
    constexpr int bottom = 30;
    constexpr int framebufferWidth = width + 70;
    constexpr int framebufferHeight = height + 50;
    const uint8_t marker[4] = {10, 200, 30, 77};
    const char* settings[][2] = {{"Change", "Manual (Next Name)"}, {"Transition", "Cut"}, {"LED Dots", "0"},
                                 {"Names", "Lettora"}, {"Mix", "0.6"}};
    // Both hosts get the same list, and each picture compared is its host's first frame, so only
    // the placement differs.
    for (const auto& setting : settings)
        set(setting[0], setting[1]);
    const host::Image reference = frame();

    host::PluginHost composed;
    std::string error;
    ASSERT_TRUE(composed.load(LETTORA_MODULE_PATH, error)) << error;
    ASSERT_TRUE(composed.attachGl(framebufferWidth, framebufferHeight, error)) << error;
    // The output is placed before instantiate, so the instance starts out with the offset
    // viewport.
    ASSERT_TRUE(composed.placeOutput(left, bottom, width, height, error)) << error;
    ASSERT_TRUE(composed.instantiate(error)) << error;
    for (const auto& setting : settings)
        ASSERT_TRUE(composed.setParameterByName(setting[0], setting[1], error)) << error;
    host::Image grey = host::Image::blank(64, 64);
    for (size_t i = 0; i < grey.rgba.size(); i += 4) {
        // Same grey and alpha as the fixture's input, so the two pictures can be compared.
        grey.rgba[i] = grey.rgba[i + 1] = grey.rgba[i + 2] = 128;
        grey.rgba[i + 3] = 255;
    }
    composed.setInput(grey);
    // What the host drew there before: every pixel outside the viewport must keep it.
    glBindFramebuffer(GL_FRAMEBUFFER, composed.outputFramebuffer());
    glClearColor(marker[0] / 255.0f, marker[1] / 255.0f, marker[2] / 255.0f, marker[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Puts back GL's initial clear colour, so the marker colour is not left in the state the
    // module starts from.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(composed.processFrame(error)) << error;
    host::Image image;
    composed.readOutput(image);
    // TearDown reads only the fixture's host, so this second host's violations must be reported
    // here, before it is unloaded.
    for (const host::StateViolation& violation : composed.violations())
        ADD_FAILURE() << violation.call << ": " << violation.item << ": " << violation.detail;
    composed.unload();

    ASSERT_EQ(image.width, framebufferWidth);
    int outsideChanged = 0;
    int insideDiffering = 0;
    for (int y = 0; y < framebufferHeight; ++y)
        for (int x = 0; x < framebufferWidth; ++x) {
            const uint8_t* p = image.pixel(x, framebufferHeight - 1 - y);
            const bool inside = x >= left && x < left + width && y >= bottom && y < bottom + height;
            if (!inside) {
                // Outside the viewport all four bytes must match exactly, alpha included.
                outsideChanged += std::equal(p, p + 4, marker) ? 0 : 1;
                continue;
            }
            // Moves the framebuffer position back to the origin: (40, 30) reads column 0 of the
            // reference's bottom row, 99.
            const uint8_t* expected = reference.pixel(x - left, height - 1 - (y - bottom));
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(p[channel] - expected[channel]) > 1) {
                    // A channel may be one level off; past that the pixel counts once, however
                    // many channels differ.
                    ++insideDiffering;
                    break;
                }
        }
    EXPECT_EQ(outsideChanged, 0) << "pixels outside the host's viewport were drawn";
    EXPECT_EQ(insideDiffering, 0) << "the picture in the viewport differs from the one at the origin";
}

TEST_F(EffectRender, StrictChecksHoldInEveryLookFitAndTransition)
{
    const char* transitions[] = {"Cut", "Flash", "Glitch", "Wipe", "Zoom"};
    const char* fits[] = {"Stretch To Fill", "Fit Inside", "Fit Height"};
    set("LED Dots", "0.8");
    set("Mix", "0.5");
    // Runs 15 combinations of fit and transition for each look on one instance, so the switches
    // between them are exercised too.
    for (int look = 0; look < lettora::lookCount; ++look)
        for (const char* fit : fits)
            for (const char* transition : transitions) {
                set("Look", lettora::lookTable[look].name);
                set("Fit", fit);
                set("Transition", transition);
                nextName();
                // The first frame has age 0 and the second falls 0.025 s into the transition.
                frame();
                frame();
                // Checked inside the loop so that the message names the combination that caused
                // the first violation.
                ASSERT_TRUE(host.violations().empty())
                    << lettora::lookTable[look].name << ", " << fit << ", " << transition;
            }
}

} // namespace
