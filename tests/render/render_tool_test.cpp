// lettora-render as a user runs it: every bad argument gives one error line
// naming it, a distinct exit status and no output file; good runs write
// whole PNG files.

#include "host/image_files.h"
#include "render/video_pipe.h"
#include "run_process.h"
#include "tests/support/exit_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and runs the tool as a separate process, so a test
// judges it by exit status, printed text and the files left behind.
class RenderToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parameterized tests have a slash in their name, such as
        // "OneLineNamingTheFaultAndNoOutput/BadSize". Turned into a dash, it keeps the work folder
        // one level deep, so TearDown removes all of it. The suite's name is not included, so
        // tests of different suites need different names to get separate folders.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            c = (c == '/') ? '-' : c;
        folder = fs::path(HOST_TEST_WORK_DIR) / ("render-tool-" + name);
        // Clears what a run that ended before TearDown may have left; a folder that does not exist
        // is no error here. The tests compare the complete list of files, so a leftover would fail
        // them.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // Runs after a failed assertion too, so the files of a failing test are gone afterwards; the
    // messages have to carry what is needed to understand the failure.
    void TearDown() override { fs::remove_all(folder); }

    /// Replaces {dir}, {fault} and {noentry} in an argument.
    std::string expand(std::string text) const
    {
        const std::pair<std::string, std::string> names[] = {
            {"{dir}", folder.string()}, {"{fault}", FAULT_PLUGIN_PATH}, {"{noentry}", NO_ENTRY_MODULE_PATH}};
        for (const auto& name : names) {
            // The search starts again at the front after each replacement, so a placeholder may
            // occur several times. A value must not contain its own placeholder, or this loop
            // would not end.
            for (size_t at = text.find(name.first); at != std::string::npos; at = text.find(name.first))
                text.replace(at, name.first.size(), name.second);
        }
        return text;
    }

    // Puts the tool's path first and expands placeholders in the arguments only. Environment
    // values are passed on as given, so a caller that uses {dir} in PATH has to call expand
    // itself.
    hosttest::ProcessResult render(const std::vector<std::string>& arguments,
                                   const hosttest::EnvironmentChanges& environment = {})
    {
        std::vector<std::string> command = {LETTORA_RENDER_PATH};
        for (const std::string& argument : arguments)
            command.push_back(expand(argument));
        return hosttest::runProcess(command, environment);
    }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives entries in no particular order, so the names are sorted to be
        // compared with a fixed list. Subfolders are not entered: "bin" counts as one name,
        // whatever it holds.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

/// A bad command line and how the tool must refuse it.
struct ErrorCase {
    const char* name;                       ///< test name
    std::vector<std::string> arguments;     ///< before the common --size and --output
    hosttest::EnvironmentChanges environment;   ///< extra environment
    int exitCode;                           ///< 1 failure, 2 bad argument
    const char* message;                    ///< part of the one error line
};

// Placeholders may stand in the arguments, the environment values and the message, as the test
// expands all three. The names become part of the test names, so they must be unique and hold only
// letters, digits or underscores.
const ErrorCase errorCases[] = {
    {"UnknownOption", {"--bogus"}, {}, 2, "unknown option --bogus"},
    {"ZeroFrames", {"--frames", "0"}, {}, 2, "--frames 0 is not a whole number from 1"},
    {"BadSize", {"--size", "640x"}, {}, 2, "--size 640x is not WIDTHxHEIGHT"},
    {"ZeroFps", {"--fps", "0"}, {}, 2, "--fps 0 is not a frame rate from 1 to 1000"},
    {"TempoOutOfRange", {"--bpm", "1000"}, {}, 2, "--bpm 1000 is not a tempo above 1 and below 1000"},
    {"MissingValue", {"--set"}, {}, 2, "option --set needs a value"},
    {"MissingOutputFolder", {"--output", "{dir}/missing/out.png"}, {}, 2, "output folder {dir}/missing does not exist"},
    {"BadFramePattern", {"--output", "{dir}/out_%x.png"}, {}, 2, "may hold one frame number as %d or %0Nd"},
    {"UnknownParameter", {"--module", "{fault}", "--set", "Nope=1"}, {}, 2, "unknown parameter \"Nope\""},
    {"UnknownLabel", {"--module", "{fault}", "--set", "Show=Sideways"}, {}, 2,
     "unknown label \"Sideways\" for option \"Show\" (labels: Tint, Input)"},
    {"ValueOutOfRange", {"--module", "{fault}", "--set", "Level=11"}, {}, 2,
     "value 11 out of range for \"Level\" (0.2 to 10)"},
    {"MissingInput", {"--module", "{fault}", "--input", "{dir}/absent.png"}, {}, 1,
     "cannot read input image {dir}/absent.png"},
    {"InputNotAPicture", {"--module", "{fault}", "--input", "{dir}/notes.txt"}, {}, 1,
     "cannot decode input image {dir}/notes.txt"},
    {"ModuleWithoutPlugMain", {"--module", "{noentry}"}, {}, 1, "does not export plugMain"},
    {"MissingModule", {"--module", "{dir}/absent.so"}, {}, 1, "cannot load module {dir}/absent.so"},
    {"NoGlContext", {"--module", "{fault}"}, {{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json"}}, 1,
     "no GL context"},
    {"UnknownSheet", {"--sheet", "colours"}, {}, 2, "--sheet colours is not a sheet (looks, fonts or cells)"},
    {"SheetAsClip", {"--sheet", "looks", "--output", "{dir}/sheet.mp4"}, {}, 2, "a sheet is one picture"},
    {"SheetAsSequence", {"--sheet", "fonts", "--output", "{dir}/sheet_%02d.png"}, {}, 2, "a sheet is one picture"},
    {"ClipWithFrameNumber", {"--output", "{dir}/clip_%03d.mp4"}, {}, 2, "is an MP4 and takes no frame number"},
    {"ClipWithoutFfmpeg", {"--module", "{fault}", "--output", "{dir}/clip.mp4"}, {{"PATH", "{dir}"}}, 1,
     "needs ffmpeg, which is not on PATH (Debian: apt-get install ffmpeg)"},
    {"SheetOfAModuleWithoutLooks", {"--module", "{fault}", "--sheet", "looks"}, {}, 1,
     "the module has no option parameter \"Look\" to make a sheet of"},
    {"MarkdownForAModuleWithoutNotes", {"--module", "{fault}", "--list-markdown"}, {}, 1,
     "no description for control \"Fault\""},
    {"ThumbnailOfAModuleWithoutPlugMain", {"--module", "{noentry}", "--thumbnail", "{dir}/thumbnail.png"}, {}, 1,
     "does not export plugMain"},
    {"ThumbnailIntoAMissingFolder", {"--module", "{fault}", "--thumbnail", "{dir}/missing/thumbnail.png"}, {}, 2,
     "output folder {dir}/missing does not exist"},
    {"ThumbnailDataWithFrameNumber", {"--output", "{dir}/frame_%02d.pixels"}, {}, 2,
     "is thumbnail data and takes no frame number"},
};

class RenderToolErrorTest : public RenderToolTest, public ::testing::WithParamInterface<ErrorCase> {
};

TEST_P(RenderToolErrorTest, OneLineNamingTheFaultAndNoOutput)
{
    const ErrorCase& test = GetParam();
    // Serves as the undecodable picture of InputNotAPicture and is the one file expected to remain
    // in each case. The temporary stream closes at the end of the statement, so the text is on
    // disk before the tool starts.
    std::ofstream(folder / "notes.txt") << "not a picture";
    std::vector<std::string> arguments = {"--size", "32x16", "--output", "{dir}/out.png"};
    // The case's arguments follow the common ones. BadSize therefore gives --size twice, 32x16 and
    // then 640x, and expects the later one to be reported. MissingValue depends on this order as
    // well: its --set has to be the last word, or the next argument would be taken as its value.
    arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
    // A copy, because the parameter is const and {dir} in the values still has to be expanded.
    // ClipWithoutFfmpeg uses that to point PATH at the test folder, where there is no ffmpeg to
    // find.
    hosttest::EnvironmentChanges environment = test.environment;
    for (auto& change : environment)
        change.second = expand(change.second);
    const hosttest::ProcessResult result = render(arguments, environment);
    EXPECT_EQ(result.exitCode, test.exitCode) << result.err;
    const std::vector<std::string> lines = hosttest::splitLines(result.err);
    // Exactly one line: a second message, or a usage text after the error, would fail here. It is
    // an ASSERT because the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1u) << result.err;
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(lines[0].rfind("lettora-render: error: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(expand(test.message)), std::string::npos) << lines[0];
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"notes.txt"});
}

// Names each test after its case instead of its index, so one case can be picked with a filter and
// adding a case does not rename the others.
INSTANTIATE_TEST_SUITE_P(BadArguments, RenderToolErrorTest, ::testing::ValuesIn(errorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(RenderToolTest, NumberedSequenceWritesEveryFrame)
{
    const hosttest::ProcessResult result =
        render({"--module", "{fault}", "--size", "32x16", "--frames", "3", "--fps", "30", "--set", "Tint_green=0.2",
                "--output", "{dir}/seq_%02d.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("3 frames of Fault Fixture at 32x16"), std::string::npos) << result.out;
    // Numbers start at 0 and are padded as the pattern asks, so three frames end at seq_02.png,
    // which is the file loaded below.
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"seq_00.png", "seq_01.png", "seq_02.png"}));
    host::Image image;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((folder / "seq_02.png").string(), image, error)) << error;
    EXPECT_EQ(image.width, 32);
    // Green 0.2 of 255 is 51; a difference of one is allowed for rounding. That also shows the
    // --set value reached the last frame.
    EXPECT_NEAR(image.pixel(0, 0)[1], 51, 1);
}

TEST_F(RenderToolTest, ContractViolationsAreReportedByNameAfterRendering)
{
    const hosttest::ProcessResult result = render(
        {"--module", "{fault}", "--size", "16x8", "--frames", "2", "--set", "Fault=Blending On", "-o", "{dir}/out.png"});
    // Status 3 sets a contract violation apart from a failure (1) and a bad argument (2). The
    // picture is still written, as the file list below checks.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("contract violation: after FF_PROCESS_OPENGL: blending: left enabled"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"out.png"});
    // The same violation with --no-strict must end with status 0.
    const hosttest::ProcessResult relaxed = render({"--module", "{fault}", "--size", "16x8", "--no-strict", "--set",
                                                    "Fault=Blending On", "-o", "{dir}/out.png"});
    EXPECT_EQ(relaxed.exitCode, 0) << relaxed.err;
}

TEST_F(RenderToolTest, ListShowsTheParameterTableAsAHostSeesIt)
{
    const hosttest::ProcessResult result = render({"--module", "{fault}", "--list"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = hosttest::splitLines(result.out);
    // The highest line read below is lines[14], so at least 15 lines must exist before any of them
    // is indexed.
    ASSERT_GE(lines.size(), 15u) << result.out;
    EXPECT_EQ(lines[0], "Fault Fixture [QFxT] effect, FFGL 2.1, version 1.2");
    EXPECT_EQ(lines[3], "inputs 1 to 1, set time yes, top-left textures no");
    EXPECT_EQ(lines[4], "parameters: 11");
    EXPECT_EQ(lines[5].rfind("index  name", 0), 0u) << lines[5];
    // Columns: index, name, type, default, range, group, labels.
    EXPECT_NE(lines[8].find("Show"), std::string::npos);
    EXPECT_NE(lines[8].find("0 (Tint)"), std::string::npos) << lines[8];
    EXPECT_NE(lines[8].find("0 Tint | 1 Input"), std::string::npos) << lines[8];
    EXPECT_NE(lines[9].find("1.5"), std::string::npos) << lines[9];
    EXPECT_NE(lines[9].find("0.2 to 10"), std::string::npos) << lines[9];
    // Found on an instance: the fixture shows "Level" only while "Show" is Input.
    EXPECT_NE(lines[9].find("while \"Show\" is Input"), std::string::npos) << lines[9];
    EXPECT_NE(lines[8].find("always"), std::string::npos) << lines[8];
    EXPECT_NE(lines[14].find("\"ALPHA BETA\""), std::string::npos) << lines[14];
    EXPECT_TRUE(filesInFolder().empty());
}

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, which the size checks in the tests below turn into a failure.
std::string fileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(RenderToolTest, ThumbnailIsWrittenAsTheHostReadsIt)
{
    const hosttest::ProcessResult fixture = render({"--module", "{fault}", "--thumbnail", "{dir}/fixture.png"});
    ASSERT_EQ(fixture.exitCode, 0) << fixture.err;
    host::Image image;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((folder / "fixture.png").string(), image, error)) << error;
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    // Compares the four bytes of the last pixel in the top row, x = 3 of 4: white with alpha 128,
    // so a lost or forced alpha channel would show.
    EXPECT_EQ(std::vector<uint8_t>(image.pixel(3, 0), image.pixel(3, 0) + 4), (std::vector<uint8_t>{255, 255, 255, 128}));

    // The fixture's thumbnail has been checked by this point, so a tree without the module still
    // tests the first half, although the test is then reported as skipped.
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    const hosttest::ProcessResult module = render({"--module", LETTORA_MODULE_PATH, "--thumbnail", "{dir}/module.png"});
    ASSERT_EQ(module.exitCode, 0) << module.err;
    EXPECT_EQ(module.err, "");
    // Compares the files byte by byte, not as decoded pixels, so a change in how the PNG is
    // encoded also counts as a difference.
    EXPECT_EQ(fileText(folder / "module.png"), fileText(THUMBNAIL_PNG_PATH))
        << "the module's thumbnail differs from docs/thumbnail.png: run bash scripts/docs.sh";
}

TEST_F(RenderToolTest, ThumbnailDataHoldsTheLastFrameAsLittleEndianValues)
{
    const hosttest::ProcessResult result =
        render({"--module", "{fault}", "--size", "3x2", "--quiet", "--output", "{dir}/frame.pixels"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string bytes = fileText(folder / "frame.pixels");
    // Four bytes for each of the 3 x 2 pixels, 24 in all, which leaves no room for a header or row
    // padding.
    ASSERT_EQ(bytes.size(), 3u * 2u * 4u);
    // The fixture's tint 0.25, 0.5, 0.75, opaque: 0x4080BFFF, stored alpha first.
    for (size_t pixel = 0; pixel < 6; ++pixel) {
        // The lowest byte of the 32-bit value comes first, so the order is alpha, blue, green,
        // red: 255, then 0.75 as 191, 0.5 as 128 and 0.25 as 64. The colours may be off by one
        // from rounding, alpha may not.
        const auto* value = reinterpret_cast<const uint8_t*>(bytes.data() + pixel * 4);
        EXPECT_EQ(value[0], 255) << pixel;
        EXPECT_NEAR(value[1], 191, 1) << pixel;
        EXPECT_NEAR(value[2], 128, 1) << pixel;
        EXPECT_NEAR(value[3], 64, 1) << pixel;
    }
}

TEST_F(RenderToolTest, PrintsTheLinesThePluginSendsToItsLog)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    // Mesa announcing GLSL 4.00 only: the module's "#version 410 core" programs do not build.
    const hosttest::ProcessResult result =
        render({"--module", LETTORA_MODULE_PATH, "--size", "32x18", "--output", "{dir}/out.png"},
               {{"MESA_GL_VERSION_OVERRIDE", "4.5"}, {"MESA_GLSL_VERSION_OVERRIDE", "400"}});
    if (result.exitCode == 0)
        GTEST_SKIP() << "this driver builds the shaders even when it announces GLSL 4.00";
    EXPECT_EQ(result.exitCode, 1);
    // Standard error is sorted into two lists: lines with the echo prefix, stored without it, and
    // lines that have neither that prefix nor the tool's own. The lists must be equal, so each
    // line the plug-in prints itself has to come back once through its log, in the same order.
    std::vector<std::string> moduleLines;
    std::vector<std::string> echoed;
    const std::string echo = "[plug-in log] ";
    for (const std::string& line : hosttest::splitLines(result.err)) {
        if (line.rfind(echo, 0) == 0)
            echoed.push_back(line.substr(echo.size()));
        else if (!line.empty() && line.rfind("lettora-render: ", 0) != 0)
            moduleLines.push_back(line);
    }
    // Requires some lines first, since two empty lists would compare equal below.
    ASSERT_GE(moduleLines.size(), 2u) << result.err;
    EXPECT_EQ(moduleLines[0].rfind("[QorFX] ", 0), 0u) << result.err;
    EXPECT_EQ(echoed, moduleLines) << result.err;
    EXPECT_NE(result.err.find("lettora-render: error: plug-in Qor FX Lettora failed FF_INSTANTIATE_GL"),
              std::string::npos)
        << result.err;
}

/// A stand-in for ffmpeg: keeps its arguments and copies standard input to
/// the last argument, then exits with the given status.
void writeFakeFfmpeg(const fs::path& folder, int exitStatus)
{
    fs::create_directories(folder);
    // The empty loop leaves the last argument in $last, so the output file has to be the final
    // word of the ffmpeg command. The arguments are saved beside the script, and cat reads
    // standard input to its end before the script exits, so even a failing run has taken all
    // frames and created its file.
    const fs::path script = folder / "ffmpeg";
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo \"$@\" > \"$(dirname \"$0\")/arguments.txt\"\n"
                             "for last; do :; done\n"
                             "cat > \"$last\"\n"
                             "exit "
                          << exitStatus << "\n";
    // A file created through a stream is not executable, and the tool could not start the script
    // without that permission.
    fs::permissions(script, fs::perms::owner_all);
}

TEST_F(RenderToolTest, ClipStreamsEveryFrameToFfmpegAsRawRgba)
{
    writeFakeFfmpeg(folder / "bin", 0);
    const hosttest::ProcessResult result =
        render({"--module", "{fault}", "--size", "32x16", "--frames", "3", "--fps", "30", "--set", "Tint_green=0.2",
                "--output", "{dir}/clip.mp4"},
               {{"PATH", expand("{dir}/bin:/usr/bin:/bin")}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(filesInFolder(), (std::vector<std::string>{"bin", "clip.mp4"}));
    const std::string frames = fileText(folder / "clip.mp4");
    // Raw frames have no header: 32 x 16 x 4 bytes x 3 frames = 6144. A missing, repeated or cut
    // frame changes this size.
    ASSERT_EQ(frames.size(), 32u * 16u * 4u * 3u);
    // Frame 2, first pixel: the fixture's tint, green 0.2.
    EXPECT_NEAR(static_cast<unsigned char>(frames[2 * 32 * 16 * 4 + 1]), 51, 1);
    // The script's echo joins the arguments with single spaces, so each text expected below also
    // requires its options to stand next to each other in that order.
    const std::string arguments = fileText(folder / "bin" / "arguments.txt");
    for (const char* expected : {"-f rawvideo -pix_fmt rgba -s 32x16 -r 30 -i -", "-pix_fmt yuv420p", "-f mp4"})
        EXPECT_NE(arguments.find(expected), std::string::npos) << arguments;
}

TEST_F(RenderToolTest, FailedFfmpegLeavesNoClip)
{
    writeFakeFfmpeg(folder / "bin", 1);
    const hosttest::ProcessResult result =
        render({"--module", "{fault}", "--size", "32x16", "--frames", "2", "--output", "{dir}/clip.mp4"},
               {{"PATH", expand("{dir}/bin:/usr/bin:/bin")}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(expand("ffmpeg failed to write {dir}/clip.mp4")), std::string::npos) << result.err;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"bin"});
}

TEST_F(RenderToolTest, ClipWithTheRealFfmpegIsAnMp4)
{
    // Asks the render code's own search for ffmpeg, so an uninstalled program skips the test
    // instead of failing it.
    if (render::findFfmpeg().empty())
        GTEST_SKIP() << "ffmpeg is not installed (optional: apt-get install ffmpeg)";
    // Both sides are odd on purpose: yuv420p stores colour at half the width and height, which
    // does not divide 33 by 17 evenly. The tool still has to produce a clip.
    const hosttest::ProcessResult result =
        render({"--module", "{fault}", "--size", "33x17", "--frames", "3", "--output", "{dir}/clip.mp4"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(filesInFolder(), std::vector<std::string>{"clip.mp4"});
    const std::string clip = fileText(folder / "clip.mp4");
    ASSERT_GT(clip.size(), 8u);
    // An MP4 box starts with four bytes of size, so its type is found in bytes 4 to 7.
    EXPECT_EQ(clip.substr(4, 4), "ftyp");   // an ISO media file starts with its file-type box
}

TEST_F(RenderToolTest, WithoutABarPhaseTheEffectRunsFreelyFromItsOwnStart)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    // Host clock from 0.4 s at 120 BPM and 10 fps: a moving phase reaches beat 1
    // on the second frame (0.5 s), so the name changes; counting freely from the
    // effect's own start it is only at beat 0.4 there, so the first name stays.
    const std::vector<std::string> common = {"--module", LETTORA_MODULE_PATH, "--size", "64x36", "--fps", "10",
                                             "--start", "0.4", "--frames", "2", "--set", "Names=A|B", "--set",
                                             "Change=Every Beat", "--set", "Transition=Cut"};
    std::vector<std::string> following = common;
    following.insert(following.end(), {"--output", "{dir}/following.png"});
    std::vector<std::string> free = common;
    free.insert(free.end(), {"--no-bar-phase", "--output", "{dir}/free.png"});
    std::vector<std::string> firstName = common;
    // Appended after the common "--frames 2", so this run relies on the later value being used and
    // stops at the first frame. The other two pictures must show the second frame for the
    // comparison to mean anything.
    firstName.insert(firstName.end(), {"--frames", "1", "--output", "{dir}/first.png"});
    for (const std::vector<std::string>* arguments : {&following, &free, &firstName}) {
        const hosttest::ProcessResult result = render(*arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    host::Image followingImage;
    host::Image freeImage;
    host::Image firstImage;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((folder / "following.png").string(), followingImage, error)) << error;
    ASSERT_TRUE(host::loadImageFile((folder / "free.png").string(), freeImage, error)) << error;
    ASSERT_TRUE(host::loadImageFile((folder / "first.png").string(), firstImage, error)) << error;
    EXPECT_NE(followingImage.rgba, firstImage.rgba) << "the followed phase did not change the name";
    EXPECT_EQ(freeImage.rgba, firstImage.rgba) << "the free-running clock changed the name too early";
}

TEST_F(RenderToolTest, AFontFilesFaceShowsFromTheFirstFrame)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    // One name that stays, without transitions: every frame of one face is the same picture.
    const std::vector<std::string> common = {"--module", LETTORA_MODULE_PATH, "--size", "64x36", "--set", "Names=QOR",
                                             "--set", "Change=Manual (Next Name)", "--set", "Transition=Cut"};
    // This file must exist on the machine that runs the test, because the pictures drawn with it
    // have to differ from the built-in face.
    const std::string font = "Font File=/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";
    struct Run {
        std::vector<std::string> extra;   ///< beyond the common arguments
        const char* file;                 ///< picture written
    };
    const Run runs[] = {{{"--frames", "1"}, "{dir}/built-in.png"},
                        {{"--frames", "1", "--set", font}, "{dir}/first.png"},
                        {{"--frames", "3", "--set", font}, "{dir}/third.png"}};
    // Pictures are kept in the order of the runs: 0 is the built-in face, 1 the font file's face
    // after one frame, 2 the same after three. A face that arrived late would make picture 1 equal
    // to 0 and different from 2.
    std::vector<host::Image> images;
    for (const Run& run : runs) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), run.extra.begin(), run.extra.end());
        arguments.insert(arguments.end(), {"--output", run.file});
        const hosttest::ProcessResult result = render(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        host::Image image;
        std::string error;
        // The file name still holds {dir} here, as render expands only its own copy of the
        // arguments.
        ASSERT_TRUE(host::loadImageFile(expand(run.file), image, error)) << error;
        images.push_back(image);
    }
    EXPECT_TRUE(images[1].rgba != images[0].rgba) << "the first frame shows the built-in face";
    EXPECT_TRUE(images[1].rgba == images[2].rgba) << "the face arrived after the first frame";
}

class RenderToolExitTest : public RenderToolTest, public ::testing::WithParamInterface<exitcases::ExitCase> {};

TEST_P(RenderToolExitTest, TheProcessEndsWithTheInstanceAlive)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    // The module's static objects are destroyed after exit() while its threads may still
    // run: they must be stopped and joined first, at most a check or a glyph later.
    const exitcases::ExitCase& exitCase = GetParam();
    // Starts as the font's path and is replaced when the case follows a names file, which is then
    // written into the test folder before the tool starts.
    std::string path = exitcases::exitFontPath();
    if (exitCase.file == exitcases::FollowedFile::names) {
        path = (folder / "names.txt").string();
        std::ofstream(path, std::ios::binary) << exitcases::exitNamesText();
    }
    // The command starts with timeout, so it goes to runProcess directly: render would put the
    // tool's path in front. After 120 seconds the tool is asked to end, and 5 seconds later it is
    // killed, so a thread that never joins cannot hang the test run.
    std::vector<std::string> command = {"timeout", "-k", "5", "120", LETTORA_RENDER_PATH, "--module",
                                        LETTORA_MODULE_PATH};
    const std::vector<std::string> arguments =
        exitcases::exitArguments(exitCase, path, (folder / "exit.png").string());
    command.insert(command.end(), arguments.begin(), arguments.end());
    // A host that quits without removing its instance leaves it unfreed by its own choice;
    // a sanitizer build keeps every other check.
    const hosttest::ProcessResult result = hosttest::runProcess(
        command, {{"FXQOR_WAIT_FOR_FONT_FILES", exitCase.waitForFaces},
                  {"FXQOR_WAIT_FOR_LETTERS", exitCase.waitForLetters},
                  {"ASAN_OPTIONS", "detect_leaks=0"}});
    // 124 is the status timeout returns when the time ran out. A tool that had to be killed gives
    // a different non-zero status, which the next check reports.
    ASSERT_NE(result.exitCode, 124) << exitCase.what << ": the process did not end\n" << result.err;
    EXPECT_EQ(result.exitCode, 0) << exitCase.what << "\n" << result.err;
    // Checked in both directions: "made in" must appear when the case expects a face to be made
    // and must be absent when it does not.
    EXPECT_EQ(result.err.find("made in") != std::string::npos, exitCase.faceMade) << exitCase.what << "\n" << result.err;
    EXPECT_EQ(result.err.find("[QorFX] names file"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(FollowingFiles, RenderToolExitTest, ::testing::ValuesIn(exitcases::exitCases()));

/// The pictures of a sheet's cells, cut out again by the layout's formula.
std::vector<std::string> cellPixels(const host::Image& sheet, int columns, int cells, int width, int height, int gap,
                                    int band)
{
    std::vector<std::string> pictures;
    for (int i = 0; i < cells; ++i) {
        // Cells fill row by row, and the gap comes before the first column as well. Cell 6 of a
        // sheet with 5 columns, 96x54 cells, gap 8 and band 26 is in column 1, row 1: left = 8 +
        // 104 = 112, top = 8 + 88 = 96.
        const int left = gap + i % columns * (width + gap);
        const int top = gap + i / columns * (height + band + gap);
        std::string pixels;
        // Copies the picture's rows only and leaves out the label band, so two equal pictures stay
        // equal even though their labels differ.
        for (int row = 0; row < height; ++row)
            pixels.append(reinterpret_cast<const char*>(sheet.pixel(left, top + row)), static_cast<size_t>(width) * 4);
        pictures.push_back(pixels);
    }
    return pictures;
}

/// A sheet of the real module and what it must hold.
struct SheetCase {
    const char* kind;   ///< --sheet value
    int cells;          ///< labels of the option control
    int columns;        ///< cells per row
    std::vector<std::string> arguments;   ///< what else the sheet needs
};

class RenderToolSheetTest : public RenderToolTest, public ::testing::WithParamInterface<SheetCase> {
};

TEST_P(RenderToolSheetTest, EveryCellIsADifferentPictureInItsPlace)
{
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    const SheetCase& test = GetParam();
    std::vector<std::string> arguments = {"--module", LETTORA_MODULE_PATH, "--sheet", test.kind, "--size", "96x54",
                                          "--output", "{dir}/sheet.png"};
    // What only some sheets need, such as the --cell and --cell-set pairs, follows the common
    // arguments in the order given; that order decides which cell a setting belongs to.
    arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
    const hosttest::ProcessResult result = render(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    host::Image sheet;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((folder / "sheet.png").string(), sheet, error)) << error;
    // 96x54 cells: label scale 2, so a 26-pixel label band and 8-pixel gaps.
    const int gap = 8;
    const int band = 26;
    // Rounds up so that a partly filled last row counts: 10 cells in 5 columns give 14 / 5 = 2
    // rows. That sheet is 8 + 5 x 104 = 528 wide and 8 + 2 x 88 = 184 high.
    const int rows = (test.cells + test.columns - 1) / test.columns;
    EXPECT_EQ(sheet.width, gap + test.columns * (96 + gap));
    EXPECT_EQ(sheet.height, gap + rows * (54 + band + gap));
    const std::vector<std::string> cells = cellPixels(sheet, test.columns, test.cells, 96, 54, gap, band);
    // A set keeps equal pictures once, so its size falls below the number of cells as soon as two
    // of them match.
    EXPECT_EQ(std::set<std::string>(cells.begin(), cells.end()).size(), static_cast<size_t>(test.cells))
        << "two cells show the same picture";
    // Each label band carries light label pixels on the dark sheet.
    for (int i = 0; i < test.cells; ++i) {
        const int left = gap + i % test.columns * (96 + gap);
        // Adding the picture height of 54 moves from the cell's top to its label band, which lies
        // directly below the picture.
        const int top = gap + i / test.columns * (54 + band + gap) + 54;
        int light = 0;
        for (int y = top; y < top + band; ++y) {
            for (int x = left; x < left + 96; ++x)
                light += sheet.pixel(x, y)[0] > 200 ? 1 : 0;
        }
        EXPECT_GT(light, 20) << "cell " << i << " has no label";
    }
}

TEST_F(RenderToolTest, ACellSettingNeedsACellAndASheetOfCellsNeedsOne)
{
    // Needs no module, so it runs before the skip below. A --cell-set applies to the --cell before
    // it, and here there is none.
    const hosttest::ProcessResult early = render({"--cell-set", "Names=ANNA", "--output", "{dir}/x.png"});
    EXPECT_NE(early.exitCode, 0);
    EXPECT_NE(early.err.find("--cell-set Names=ANNA comes before any --cell"), std::string::npos) << early.err;
    if (std::string(LETTORA_MODULE_PATH).empty())
        GTEST_SKIP() << "the effect module is not built in this tree";
    const hosttest::ProcessResult none =
        render({"--module", LETTORA_MODULE_PATH, "--sheet", "cells", "--output", "{dir}/x.png"});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_NE(none.err.find("a sheet of cells needs at least one --cell"), std::string::npos) << none.err;
}

// The counts 10 and 12 must equal the number of labels the module offers for each control, so
// adding a look or a font means changing them here. The bytes C5 81 are Ł in UTF-8; the U after
// them is no hexadecimal digit, so it ends the escape and starts the rest of the name.
INSTANTIATE_TEST_SUITE_P(RealModule, RenderToolSheetTest,
                         ::testing::Values(SheetCase{"looks", 10, 5, {}}, SheetCase{"fonts", 12, 4, {}},
                                           // Cells described on the command line, one with letters beyond the atlas.
                                           SheetCase{"cells", 2, 2,
                                                     {"--cell", "ANNA", "--cell-set", "Names=ANNA", "--cell", "POLISH",
                                                      "--cell-set", "Names=\xC5\x81UKASZ", "--cell-set",
                                                      "Font=Oswald Bold"}}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.kind); });

} // namespace
