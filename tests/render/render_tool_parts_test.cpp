// The pieces of lettora-render that need no GL: the label font, the sheet
// layout, the sheet plans, the README control table with the wording of when
// a control shows, and the ffmpeg command.

#include "ffgl/ffgl_abi.h"
#include "render/contact_sheet.h"
#include "render/control_table.h"
#include "render/label_font.h"
#include "render/sheet_plan.h"
#include "render/video_pipe.h"
#include "host/visibility_probe.h"

#include <gtest/gtest.h>

namespace {

// Counts pixels by their red byte alone, which is enough because the labels here are drawn in
// white on a blank image.
int litPixels(const host::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            lit += image.pixel(x, y)[0] == 255 ? 1 : 0;
    }
    return lit;
}

// The label's top left corner is at (1, 1), not at the origin, so pixel positions in the tests are
// one higher than positions within a glyph.
host::Image drawn(const std::string& text, int scale, int width = 40, int height = 20)
{
    host::Image image = host::Image::blank(width, height);
    render::drawLabel(image, 1, 1, text, scale, render::LabelColour{255, 255, 255});
    return image;
}

TEST(LabelFont, GlyphsAreDrawnPixelForPixelAtTheirScale)
{
    // "I": a bar of three, five single pixels, a bar of three.
    EXPECT_EQ(litPixels(drawn("I", 1)), 11);
    // At scale 2 each glyph pixel becomes a block of two by two, so 11 lit pixels become 44.
    EXPECT_EQ(litPixels(drawn("I", 2)), 44);
    EXPECT_EQ(drawn("I", 1).pixel(2, 1)[0], 255);   // top bar starts one column in
    EXPECT_EQ(drawn("I", 1).pixel(1, 1)[0], 0);
    // 22 is 11 columns at scale 2: two glyphs five columns wide and one column between them, with
    // nothing added after the last.
    EXPECT_EQ(render::labelWidth("AB", 2), 22);
    EXPECT_EQ(render::labelWidth("", 3), 0);
}

TEST(LabelFont, SmallLettersAreCapitalsAndUnknownCharactersAQuestionMark)
{
    EXPECT_EQ(drawn("neon", 1).rgba, drawn("NEON", 1).rgba);
    // C3 A9 is one character in UTF-8 but two bytes. The font goes byte by byte, so it draws two
    // question marks, not one.
    EXPECT_EQ(drawn("\xC3\xA9", 1).rgba, drawn("??", 1).rgba);
    EXPECT_EQ(litPixels(drawn(" ", 2)), 0);
}

TEST(LabelFont, TextRunningOffTheImageIsCut)
{
    host::Image image = host::Image::blank(8, 4);
    // The text starts left of and above the image and, at scale 2, also runs past its right and
    // lower edges. The drawing has to skip the pixels outside while still setting those that fall
    // within the 8 by 4.
    render::drawLabel(image, -3, -2, "MMMM", 2, render::LabelColour{255, 255, 255});
    EXPECT_GT(litPixels(image), 0);
}

// Makes a picture of 10 by 6 whose red byte marks the cell, so a single pixel of the sheet tells
// which cell it came from. The step of 4 goes from one RGBA pixel's red to the next.
render::SheetCell cell(uint8_t red, const char* label)
{
    render::SheetCell result;
    result.picture = host::Image::blank(10, 6);
    for (size_t i = 0; i < result.picture.rgba.size(); i += 4)
        result.picture.rgba[i] = red;
    result.label = label;
    return result;
}

TEST(ContactSheet, CellsGoRowByRowWithTheirLabelsUnderneath)
{
    render::SheetLayout layout;
    layout.columns = 2;
    layout.gap = 3;
    layout.labelScale = 1;
    const int band = render::labelBandHeight(layout);
    EXPECT_EQ(band, 13);
    const host::Image sheet = render::composeSheet({cell(10, "A"), cell(20, "B"), cell(30, "C")}, layout);
    // A gap runs before the first column and after each one: 3 + 2 * 13 = 29 wide. Three cells in
    // two columns need two rows, each with picture, band and gap, so the height is 3 + 2 * 22 =
    // 47.
    EXPECT_EQ(sheet.width, 3 + 2 * (10 + 3));
    EXPECT_EQ(sheet.height, 3 + 2 * (6 + band + 3));
    // Corners of each cell hold that cell's colour; the gap between does not.
    EXPECT_EQ(sheet.pixel(3, 3)[0], 10);
    // The first picture covers x 3 to 12 and y 3 to 8, so this is its last pixel. The second
    // starts at x 16, after the gap at 13 to 15, and the third at y 25.
    EXPECT_EQ(sheet.pixel(12, 8)[0], 10);
    EXPECT_EQ(sheet.pixel(16, 3)[0], 20);
    EXPECT_EQ(sheet.pixel(3, 3 + 6 + band + 3)[0], 30);
    EXPECT_NE(sheet.pixel(14, 3)[0], 10);
    // The label "A" is drawn in the band under the first cell, in light pixels.
    int light = 0;
    // The loops cover the 13 rows of the band and the 10 columns under the first picture, so light
    // pixels of the label "B" are not counted.
    for (int y = 3 + 6; y < 3 + 6 + band; ++y) {
        for (int x = 3; x < 13; ++x)
            light += sheet.pixel(x, y)[0] > 200 ? 1 : 0;
    }
    EXPECT_EQ(light, 18);   // the pixels of "A"
    // A sheet without cells comes out as an image of width 0.
    EXPECT_EQ(render::composeSheet({}, layout).width, 0);
}

// Builds an option parameter whose values are the positions of its labels: the first is 0, the
// second 1. Needs at least one label, as the maximum is the count less one and an unsigned 0 - 1
// would wrap around.
host::ParameterInfo option(const char* name, std::vector<const char*> labels, uint32_t index = 0)
{
    host::ParameterInfo parameter;
    parameter.index = index;
    parameter.name = name;
    parameter.type = ffgl::FF_TYPE_OPTION;
    for (size_t i = 0; i < labels.size(); ++i)
        parameter.elements.push_back(host::OptionElement{labels[i], static_cast<float>(i)});
    parameter.max = static_cast<float>(labels.size() - 1);
    return parameter;
}

TEST(SheetPlan, LooksSheetHasOneCellPerLookLabel)
{
    render::SheetPlan plan;
    std::string error;
    ASSERT_TRUE(render::planSheet(render::SheetKind::looks, {option("Look", {"Red LED", "Blue Ice"})}, plan, error));
    ASSERT_EQ(plan.cells.size(), 2u);
    EXPECT_EQ(plan.cells[1].label, "Blue Ice");
    // A setting names the option by its label, not by its number.
    EXPECT_EQ(plan.cells[1].settings, std::vector<std::string>{"Look=Blue Ice"});
    EXPECT_TRUE(plan.sheetSettings.empty());
}

TEST(SheetPlan, FontsSheetGivesEachFaceOneOfTheDefaultNamesInTurn)
{
    host::ParameterInfo names;
    names.name = "Names";
    names.type = ffgl::FF_TYPE_TEXT;
    // The spaces in front, in the middle and at the end must not produce empty names. Two names
    // remain for three faces, so the third face starts over with ZAVIK.
    names.defaultText = "  ZAVIK  TORRA ";
    render::SheetPlan plan;
    std::string error;
    ASSERT_TRUE(render::planSheet(render::SheetKind::fonts, {names, option("Font", {"Anton", "Bungee", "Six Caps"}, 1)}, plan,
                                error));
    ASSERT_EQ(plan.cells.size(), 3u);
    EXPECT_EQ(plan.cells[0].settings, (std::vector<std::string>{"Font=Anton", "Names=ZAVIK"}));
    EXPECT_EQ(plan.cells[1].settings, (std::vector<std::string>{"Font=Bungee", "Names=TORRA"}));
    EXPECT_EQ(plan.cells[2].settings, (std::vector<std::string>{"Font=Six Caps", "Names=ZAVIK"}));
    // What holds for the whole sheet is kept apart from the cells' own settings; the looks sheet
    // has nothing of the kind.
    EXPECT_EQ(plan.sheetSettings, std::vector<std::string>{"Fit=Fit Inside"});
}

TEST(SheetPlan, AModuleWithoutTheOptionControlHasNoSheet)
{
    render::SheetPlan plan;
    std::string error;
    // The module has an option, but not the one a fonts sheet is made from, and the error names
    // the control that was looked for.
    EXPECT_FALSE(render::planSheet(render::SheetKind::fonts, {option("Look", {"Red LED"})}, plan, error));
    EXPECT_EQ(error, "the module has no option parameter \"Font\" to make a sheet of");
    render::SheetKind kind = render::SheetKind::none;
    EXPECT_TRUE(render::parseSheetKind("fonts", kind));
    EXPECT_EQ(kind, render::SheetKind::fonts);
    EXPECT_FALSE(render::parseSheetKind("Fonts", kind));
}

// Makes one channel of a colour. The table test gives the three channels neighbouring indexes and
// the names "Inside Dark", "Inside Dark_green" and "Inside Dark_blue"; they come out as the single
// row "2-4" under the plain name.
host::ParameterInfo channel(const char* name, uint32_t type, float value, uint32_t index)
{
    host::ParameterInfo parameter;
    parameter.index = index;
    parameter.name = name;
    parameter.type = type;
    parameter.defaultValue = value;
    parameter.group = "Custom Colors";
    return parameter;
}

TEST(ControlTable, AColourIsOneRowAndTextsAreEscaped)
{
    host::PluginMetadata metadata;
    host::ParameterInfo names;
    names.name = "Names";
    names.type = ffgl::FF_TYPE_TEXT;
    names.defaultText = "ANNA|BEN";
    names.group = "Names";
    metadata.parameters = {names, option("Look", {"Red LED", "Custom"}, 1),
                           channel("Inside Dark", ffgl::FF_TYPE_RED, 0, 2),
                           channel("Inside Dark_green", ffgl::FF_TYPE_GREEN, 0, 3),
                           channel("Inside Dark_blue", ffgl::FF_TYPE_BLUE, 0.05f, 4)};
    // The row of a colour says when its channels show, as its red channel does.
    metadata.parameters[2].shownAtStart = false;
    // The switch reads: parameter 1, at value 1, which is labelled "Custom". Parameter 1 is Look,
    // so the row says: while "Look" is Custom.
    metadata.parameters[2].switches = {host::VisibilitySwitch{1, 1.0f, "Custom"}};
    std::string table;
    std::string error;
    ASSERT_TRUE(render::formatControlTable(metadata, table, error)) << error;
    // These are the beginnings of the lines, as the descriptions that follow come from the notes
    // and may be reworded. The bar in "ANNA|BEN" is expected with a backslash, since a bare one
    // would start a new table cell.
    const std::vector<std::string> expectedStarts = {
        "| # | Control | Group | Kind | Default | Range or choices | Shown | What it does |", "|---|",
        "| 0 | Names | Names | text | `ANNA\\|BEN` | any text | always | ",
        "| 1 | Look |  | choice | Red LED | Red LED, Custom | always | ",
        "| 2-4 | Inside Dark | Custom Colors | colour (red, green, blue) | 0, 0, 0.05 | 0 to 1 each | "
        "while \"Look\" is Custom | Custom look: "};
    size_t at = 0;
    for (const std::string& start : expectedStarts) {
        EXPECT_EQ(table.compare(at, start.size(), start), 0) << table.substr(at);
        // Moves on to the start of the next line. After the last row this must equal the table's
        // size, which shows that the table ends with a line feed and holds no further rows.
        at = table.find('\n', at) + 1;
    }
    EXPECT_EQ(at, table.size()) << table;
}

/// Visibility found by probing and how listings word it.
struct VisibilityCase {
    const char* what;                              ///< the situation
    bool shownAtStart;                             ///< answer without an instance
    std::vector<host::VisibilitySwitch> switches;  ///< values that flip it
    const char* text;                              ///< expected wording
};

TEST(VisibilityText, SaysWhenAParameterIsShown)
{
    const std::vector<host::ParameterInfo> parameters = {option("Change", {"Bar", "Timer", "Manual"}),
                                                         option("Look", {"Red", "Custom"}, 1)};
    // Without switches the starting state decides between "always" and "never". With switches it
    // decides between "while" and "except while". Values of the same control are joined by "or",
    // those of different controls by a semicolon, and the control's name is found through the
    // index in the switch.
    const VisibilityCase cases[] = {
        {"never flips", true, {}, "always"},
        {"hidden and never shown", false, {}, "never"},
        {"one value", false, {{0, 1.0f, "Timer"}}, "while \"Change\" is Timer"},
        {"two values of one control", false, {{0, 1.0f, "Timer"}, {0, 2.0f, "Manual"}},
         "while \"Change\" is Timer or Manual"},
        {"values of two controls", false, {{0, 1.0f, "Timer"}, {1, 1.0f, "Custom"}},
         "while \"Change\" is Timer; \"Look\" is Custom"},
        {"shown but for one value", true, {{1, 1.0f, "Custom"}}, "except while \"Look\" is Custom"},
    };
    for (const VisibilityCase& c : cases) {
        host::ParameterInfo parameter;
        parameter.shownAtStart = c.shownAtStart;
        parameter.switches = c.switches;
        EXPECT_EQ(host::visibilityText(parameter, parameters), c.text) << c.what;
    }
}

TEST(ControlTable, AControlWithoutANoteIsAnError)
{
    host::PluginMetadata metadata;
    metadata.parameters = {option("Strobe", {"Off", "On"})};
    std::string table;
    std::string error;
    // Relies on there being no note for "Strobe". If a control of that name is ever described,
    // this test needs another name.
    EXPECT_FALSE(render::formatControlTable(metadata, table, error));
    EXPECT_EQ(error, "no description for control \"Strobe\" (add it to render/control_notes.cpp)");
}

TEST(VideoPipe, ClipNamesAndTheFfmpegCommand)
{
    // The ending is matched whatever its case, has to be the last one in the name, and needs its
    // dot: "mp4" alone is no clip.
    EXPECT_TRUE(render::isVideoFileName("out/Clip.MP4"));
    EXPECT_FALSE(render::isVideoFileName("clip.mp4.png"));
    EXPECT_FALSE(render::isVideoFileName("mp4"));
    // Both sides are odd on purpose. The input size stays 33x17, as that is how the raw frames
    // arrive, and the pad filter rounds it up to 34x18.
    const std::string arguments = render::ffmpegArguments("it's.mp4", 33, 17, 29.97);
    EXPECT_NE(arguments.find("-f rawvideo -pix_fmt rgba -s 33x17 -r 29.97 -i -"), std::string::npos) << arguments;
    // Odd sizes are padded to even ones for yuv420p; the name survives the shell.
    EXPECT_NE(arguments.find("'pad=ceil(iw/2)*2:ceil(ih/2)*2'"), std::string::npos) << arguments;
    // A quote cannot stand inside a single-quoted shell word, so the word is closed, an escaped
    // quote added and a new word opened.
    EXPECT_NE(arguments.find("-f mp4 'it'\\''s.mp4'"), std::string::npos) << arguments;
}

} // namespace
