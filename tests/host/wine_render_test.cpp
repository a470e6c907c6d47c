// The Windows build for real: lettora-render.exe loads VJQorFX_Lettora.dll
// inside a Windows process (Wine, on a private Xvfb display), lists the same
// parameters as the native module (with when each is shown, found through the
// DLL's visibility answers and event queue), hands over the committed
// thumbnail, sends its failure lines to the host's log, renders on a WGL core
// context with the strict checks clean, and draws the same picture as the
// native Linux module; it reads a names file from a folder with an accented
// name and refuses a device given as one, makes the same face from a font
// file as the native module does, and lets a process that ends with its
// instance alive end. The Windows build of
// lettora-font-probe (FreeType and HarfBuzz from Debian's sources) reads fonts
// as the native one does, makes the same faces from them (--faces),
// texel for texel, and shapes names of every script family with FriBidi and
// HarfBuzz as the native one does (--shape).

#include "host/image_files.h"
#include "run_process.h"
#include "tests/support/debian_fonts.h"
#include "tests/support/exit_cases.h"
#include "tests/shaping/script_names.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

/// Windows path of a Unix path through Wine's Z: drive.
std::string windowsPath(const fs::path& path)
{
    std::string text = "Z:" + fs::absolute(path).string();
    for (char& c : text)
        c = (c == '/') ? '\\' : c;
    return text;
}

class WineRenderTest : public ::testing::Test {
protected:
    /// Renders one setting with the Windows tool and DLL and with the native module, and compares.
    void compareWithNative(const std::vector<std::string>& smoke);
    /// Renders with the Windows tool and DLL and with the native module, each with its own
    /// settings after the common ones, and expects the same picture.
    void compareWithNative(const std::vector<std::string>& common, const std::vector<std::string>& windowsOnly,
                           const std::vector<std::string>& nativeOnly);

    static void SetUpTestSuite()
    {
        const fs::path windowsBuild = LETTORA_WINDOWS_BUILD_DIR;
        tool = windowsBuild / "lettora-render.exe";
        if (!fs::exists(tool) || !fs::exists(windowsBuild / "VJQorFX_Lettora.dll")) {
            skipReason = "no Windows build in " + windowsBuild.string() +
                         " (build the windows preset, or set LETTORA_WINDOWS_BUILD_DIR)";
            return;
        }
        if (std::string(LETTORA_MODULE_PATH).empty() || !fs::exists(LETTORA_MODULE_PATH)) {
            skipReason = "the native VJQorFX_Lettora module is not built";
            return;
        }
        work = fs::path(HOST_TEST_WORK_DIR) / ("wine-run-" + std::to_string(getpid()));
        fs::remove_all(work);
        fs::create_directories(work / "prefix");
        startDisplay();
        environment = {{"WINEPREFIX", (work / "prefix").string()},
                       {"WINEDEBUG", "-all"},
                       {"DISPLAY", display},
                       // No Mono or Gecko installer prompts while the prefix is created.
                       {"WINEDLLOVERRIDES", "mscoree=d;mshtml=d"},
                       // Wine turns command-line bytes into Windows text through the Unix
                       // locale: in the C locale (a fresh Debian, most containers) a UTF-8
                       // folder name arrives mangled. C.UTF-8 is on every Debian.
                       {"LANG", "C.UTF-8"},
                       {"LC_ALL", "C.UTF-8"}};
        // One wineserver for the whole suite: by default it lingers a few seconds after the
        // last Wine process and a program started while it shuts down can fail to start.
        hosttest::runProcess({"wineserver", "-p"}, environment);
    }

    static void TearDownTestSuite()
    {
        if (work.empty())
            return;
        hosttest::runProcess({"wineserver", "-k"}, environment);
        xServer.stop();
        // The prefix links drive letters to / and the home folder: unlink them before removing the rest.
        std::error_code ignored;
        if (fs::is_directory(work / "prefix" / "dosdevices", ignored)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(work / "prefix" / "dosdevices", ignored))
                fs::remove(entry.path(), ignored);
        }
        fs::remove_all(work, ignored);
        work.clear();
    }

    /// Starts Xvfb on the first free display; it reports the number through a pipe.
    static void startDisplay()
    {
        int fds[2] = {-1, -1};
        if (pipe(fds) != 0)
            return;
        xServer.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
                       "640x480x24"});
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (poll(&ready, 1, 20000) > 0 && read(fds[0], number, sizeof number - 1) > 0)
            display = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
    }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    }

    static hosttest::ProcessResult runWindowsTool(const std::vector<std::string>& arguments,
                                                  const hosttest::EnvironmentChanges& extraEnvironment = {})
    {
        return runWindowsProgram(tool, arguments, extraEnvironment);
    }

    static hosttest::ProcessResult runWindowsProgram(const fs::path& program, const std::vector<std::string>& arguments,
                                                     const hosttest::EnvironmentChanges& extraEnvironment = {})
    {
        std::vector<std::string> command = {"wine", program.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        hosttest::EnvironmentChanges changes = environment;
        changes.insert(changes.end(), extraEnvironment.begin(), extraEnvironment.end());
        hosttest::ProcessResult result = hosttest::runProcess(command, changes, work.string());
        // Our programs exit 0 to 3; anything else is Wine failing to start the program
        // (seen once on a loaded machine), which is retried once rather than blamed on the DLL.
        if (result.exitCode > 3) {
            std::fprintf(stderr, "wine exited %d before the tool ran; retrying once\n", result.exitCode);
            result = hosttest::runProcess(command, changes, work.string());
        }
        return result;
    }

    /// The Debian test fonts and, last, the first of them cut short in the work folder;
    /// empty when one is not installed.
    static std::vector<std::string> fontsAndATruncatedOne()
    {
        std::vector<std::string> fonts;
        for (const testfonts::DebianFont& font : testfonts::debianFonts()) {
            if (!fs::exists(font.path)) {
                ADD_FAILURE() << font.path << " is missing: run scripts/install-deps.sh";
                return {};
            }
            fonts.push_back(font.path);
        }
        std::ifstream in(fonts.front(), std::ios::binary);
        std::vector<char> head(4096);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream((work / "truncated.ttf").string(), std::ios::binary).write(head.data(), in.gcount());
        fonts.push_back((work / "truncated.ttf").string());
        return fonts;
    }

    static hosttest::ProcessResult runNativeTool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {LETTORA_RENDER_PATH, "--module", LETTORA_MODULE_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return hosttest::runProcess(command);
    }

    static std::string skipReason;
    static fs::path tool;
    static fs::path work;
    static std::string display;
    static hosttest::EnvironmentChanges environment;
    static hosttest::BackgroundProcess xServer;
};

std::string WineRenderTest::skipReason;
fs::path WineRenderTest::tool;
fs::path WineRenderTest::work;
std::string WineRenderTest::display;
hosttest::EnvironmentChanges WineRenderTest::environment;
hosttest::BackgroundProcess WineRenderTest::xServer;

std::string joinLines(const std::string& text)
{
    std::string joined;
    for (const std::string& line : hosttest::splitLines(text))
        joined += line + "\n";
    return joined;
}

TEST_F(WineRenderTest, DllReportsTheSameIdentityAndParametersAsTheNativeModule)
{
    // No --module: the tool finds the DLL next to itself, as a user would run it. Listing,
    // it instantiates the DLL and sets every option in turn: the visibility answers before
    // and after each write, the events taken four at a time (a "Look" of Custom queues
    // twelve) and the strict checks of the queue (counting takes nothing, what is handed
    // out is forgotten, no answer without an instance) all run inside the DLL.
    const hosttest::ProcessResult windows = runWindowsTool({"--list"});
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    const hosttest::ProcessResult native = runNativeTool({"--list"});
    ASSERT_EQ(native.exitCode, 0) << native.err;
    EXPECT_EQ(joinLines(windows.out).rfind("Qor FX Lettora [Q7LT] effect, FFGL 2.1", 0), 0u) << windows.out;
    EXPECT_EQ(joinLines(windows.out), joinLines(native.out));
    size_t timer = 0;
    size_t custom = 0;
    for (const std::string& line : hosttest::splitLines(windows.out)) {
        timer += line.find("while \"Change\" is Timer") != std::string::npos ? 1 : 0;
        custom += line.find("while \"Look\" is Custom") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(timer, 1u) << windows.out;
    EXPECT_EQ(custom, 12u) << windows.out;
}

TEST_F(WineRenderTest, DllHandsOverTheCommittedThumbnail)
{
    const hosttest::ProcessResult windows = runWindowsTool({"--thumbnail", windowsPath(work / "thumbnail.png")});
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    EXPECT_EQ(windows.err.find("contract violation"), std::string::npos) << windows.err;
    host::Image fromDll;
    host::Image committed;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((work / "thumbnail.png").string(), fromDll, error)) << error;
    ASSERT_TRUE(host::loadImageFile(THUMBNAIL_PNG_PATH, committed, error)) << error;
    EXPECT_EQ(fromDll.width, 160);
    EXPECT_EQ(fromDll.height, 120);
    EXPECT_TRUE(fromDll.rgba == committed.rgba) << "the DLL's thumbnail differs from docs/thumbnail.png";
}

TEST_F(WineRenderTest, DllSendsItsFailureLinesToTheHostsLog)
{
    // Mesa (behind Wine's OpenGL) announcing GLSL 4.00 only: the programs do not build.
    const hosttest::ProcessResult windows =
        runWindowsTool({"--size", "32x18", "--output", windowsPath(work / "failed.png")},
                       {{"MESA_GL_VERSION_OVERRIDE", "4.5"}, {"MESA_GLSL_VERSION_OVERRIDE", "400"}});
    if (windows.exitCode == 0)
        GTEST_SKIP() << "this driver builds the shaders even when it announces GLSL 4.00";
    ASSERT_EQ(windows.exitCode, 1) << windows.err;
    std::vector<std::string> dllLines;
    std::vector<std::string> echoed;
    const std::string echo = "[plug-in log] ";
    for (const std::string& line : hosttest::splitLines(windows.err)) {
        if (line.rfind(echo, 0) == 0)
            echoed.push_back(line.substr(echo.size()));
        else if (!line.empty() && line.rfind("lettora-render: ", 0) != 0)
            dllLines.push_back(line);
    }
    ASSERT_GE(dllLines.size(), 2u) << windows.err;
    EXPECT_EQ(dllLines[0].rfind("[QorFX] ", 0), 0u) << windows.err;
    EXPECT_EQ(echoed, dllLines) << windows.err;
}

TEST_F(WineRenderTest, FontLibrariesReadFontsLikeDebiansBuilds)
{
    // Outlines (TrueType, CFF, a variable font), metrics and GPOS kerning, and a
    // truncated file refused with the same FreeType error.
    const fs::path probe = fs::path(LETTORA_WINDOWS_BUILD_DIR) / "lettora-font-probe.exe";
    if (!fs::exists(probe))
        GTEST_SKIP() << probe << " is not built";
    const std::vector<std::string> fonts = fontsAndATruncatedOne();
    ASSERT_FALSE(fonts.empty());
    std::vector<std::string> windowsArguments;
    for (const std::string& font : fonts)
        windowsArguments.push_back(windowsPath(font));
    const hosttest::ProcessResult windows = runWindowsProgram(probe, windowsArguments);
    std::vector<std::string> nativeCommand = {LETTORA_FONT_PROBE_PATH};
    nativeCommand.insert(nativeCommand.end(), fonts.begin(), fonts.end());
    const hosttest::ProcessResult native = hosttest::runProcess(nativeCommand);
    EXPECT_EQ(native.exitCode, 1) << native.err;
    EXPECT_EQ(windows.exitCode, native.exitCode) << windows.err;
    EXPECT_EQ(joinLines(windows.out), joinLines(native.out));
}

TEST_F(WineRenderTest, FaceGeneratorMakesTheFacesTheNativeBuildMakes)
{
    // Whole faces from quadratic, cubic and variable outlines: every glyph's texels,
    // the glyph and kerning records and the metrics, and a truncated file refused alike.
    const fs::path probe = fs::path(LETTORA_WINDOWS_BUILD_DIR) / "lettora-font-probe.exe";
    if (!fs::exists(probe))
        GTEST_SKIP() << probe << " is not built";
    const std::vector<std::string> fonts = fontsAndATruncatedOne();
    ASSERT_FALSE(fonts.empty());
    std::vector<std::string> windowsArguments = {"--faces", "--each-glyph"};
    std::vector<std::string> nativeCommand = {LETTORA_FONT_PROBE_PATH, "--faces", "--each-glyph"};
    for (const std::string& font : fonts) {
        windowsArguments.push_back(windowsPath(font));
        nativeCommand.push_back(font);
    }
    const hosttest::ProcessResult windows = runWindowsProgram(probe, windowsArguments);
    const hosttest::ProcessResult native = hosttest::runProcess(nativeCommand);
    EXPECT_EQ(native.exitCode, 1) << native.err;
    EXPECT_EQ(windows.exitCode, native.exitCode) << windows.err;

    // The comparison means something only when the native build made every face.
    const std::vector<std::string> nativeLines = hosttest::splitLines(native.out);
    const std::vector<std::string> windowsLines = hosttest::splitLines(windows.out);
    ASSERT_FALSE(nativeLines.empty()) << native.err;
    size_t built = 0;
    size_t glyphLines = 0;
    for (const std::string& line : nativeLines) {
        built += line.rfind("face ", 0) == 0 && line.find(" built") != std::string::npos ? 1 : 0;
        glyphLines += line.rfind("glyph ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(built, fonts.size() - 1) << native.out;
    EXPECT_GT(glyphLines, 200 * built) << native.out;
    EXPECT_EQ(nativeLines.back().rfind("error ", 0), 0u) << native.out;

    // Only the lines that differ: a glyph's line names the character whose texels do.
    EXPECT_EQ(windowsLines.size(), nativeLines.size());
    std::string differing;
    size_t differences = 0;
    for (size_t i = 0; i < std::min(windowsLines.size(), nativeLines.size()); ++i) {
        if (windowsLines[i] == nativeLines[i])
            continue;
        if (++differences <= 12)
            differing += "  native:  " + nativeLines[i] + "\n  windows: " + windowsLines[i] + "\n";
    }
    EXPECT_EQ(differences, 0u) << differing;
}

/// A name as lettora-font-probe --shape takes it: its code points in hexadecimal, comma-separated.
std::string codePointsOf(const std::u32string& name)
{
    std::string text;
    char hex[16];
    for (const char32_t c : name) {
        std::snprintf(hex, sizeof hex, "%s%X", text.empty() ? "" : ",", unsigned(c));
        text += hex;
    }
    return text;
}

TEST_F(WineRenderTest, NameShaperShapesTheNamesTheNativeBuildShapes)
{
    // FriBidi built from Debian's source with our own configuration, and
    // HarfBuzz's shapers, for every script family and every mixed name.
    const fs::path probe = fs::path(LETTORA_WINDOWS_BUILD_DIR) / "lettora-font-probe.exe";
    if (!fs::exists(probe))
        GTEST_SKIP() << probe << " is not built";
    std::vector<std::string> windowsArguments = {"--shape"};
    std::vector<std::string> nativeCommand = {LETTORA_FONT_PROBE_PATH, "--shape"};
    auto add = [&](const std::string& font, const std::u32string& name) {
        windowsArguments.insert(windowsArguments.end(), {windowsPath(font), codePointsOf(name)});
        nativeCommand.insert(nativeCommand.end(), {font, codePointsOf(name)});
    };
    for (const shapingtest::ScriptName& n : shapingtest::scriptNames())
        add(n.font, n.name);
    for (const shapingtest::MixedName& n : shapingtest::mixedNames())
        add(n.font, n.name);
    const hosttest::ProcessResult windows = runWindowsProgram(probe, windowsArguments);
    const hosttest::ProcessResult native = hosttest::runProcess(nativeCommand);
    ASSERT_EQ(native.exitCode, 0) << native.out << native.err;
    EXPECT_EQ(windows.exitCode, 0) << windows.err;
    const std::vector<std::string> nativeLines = hosttest::splitLines(native.out);
    const std::vector<std::string> windowsLines = hosttest::splitLines(windows.out);
    EXPECT_EQ(nativeLines.size(), (windowsArguments.size() - 1) / 2) << native.out;
    ASSERT_EQ(windowsLines.size(), nativeLines.size()) << windows.out;
    for (size_t i = 0; i < nativeLines.size(); ++i)
        EXPECT_EQ(windowsLines[i], nativeLines[i]);
}

// A smoke subset of the effect's looks, fits, transitions, fonts and the mix: the DLL
// under Wine must draw what the native module draws (both run on llvmpipe).
const std::vector<std::vector<std::string>> smokeSettings = {
    {"--frames", "6", "--set", "Look=Neon Outline", "--set", "Names=WINE LINUX"},
    {"--frames", "6", "--set", "Look=Camera Outside", "--set", "Fit=Fit Inside", "--set", "Mix=0.5"},
    // At 30 fps and 120 bpm the first beat falls on frame 15: frame 20 is mid-transition.
    {"--frames", "20", "--set", "Change=Every Beat", "--set", "Transition=Zoom", "--set", "Look=Custom",
     "--set", "Font=Monoton Neon"},
    {"--frames", "20", "--set", "Change=Every Beat", "--set", "Transition=Glitch", "--set", "Fit=Fit Height",
     "--set", "LED Dots=1", "--set", "Font=Black Ops One"},
};

TEST_F(WineRenderTest, DllReadsANamesFileInAFolderWithAnAccentedName)
{
    // The folder's name leaves the tool in the system's code page (Wine converts the
    // command line), the file's names are UTF-16 as Notepad writes them: the DLL must
    // open the path through the wide-character API and show the names like the text would.
    const fs::path folder = work / "Shows" / "Z\xC3\xBCrich";
    fs::create_directories(folder);
    const char16_t names[] = u"\uFEFFZ\u00FCrich Team\r\nBern\r\n";
    std::FILE* file = std::fopen((folder / "namen.txt").string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (const char16_t* unit = names; *unit != 0; ++unit) {
        std::fputc(*unit & 0xFF, file);
        std::fputc(*unit >> 8, file);
    }
    std::fclose(file);
    compareWithNative({"--frames", "3", "--set", "Look=Neon Outline"},
                      {"--set", "Names File=" + windowsPath(folder / "namen.txt")},
                      {"--set", "Names=Z\xC3\xBCrich Team|Bern"});
}

TEST_F(WineRenderTest, DllMakesAFaceFromAFontFileInAFolderWithAnAccentedName)
{
    // The DLL's own FreeType and HarfBuzz, built from Debian's sources, must make the face
    // that the native module makes with Debian's libraries: the same picture.
    const fs::path folder = work / "Marken" / "Z\xC3\xBCrich";
    fs::create_directories(folder);
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    fs::copy_file(font, folder / "marke.ttf", fs::copy_options::overwrite_existing);
    compareWithNative({"--frames", "2", "--set", "Names=GRAND"},
                      {"--set", "Font File=" + windowsPath(folder / "marke.ttf")}, {"--set", "Font File=" + font});
}

TEST_F(WineRenderTest, DllMakesLettersBeyondTheAtlasAndShapesNamesAsTheNativeModule)
{
    // Letters made from a built-in face's source font, and a name shaped with a font
    // file, by the DLL's own FreeType, HarfBuzz and FriBidi: the native module's pictures.
    compareWithNative({"--frames", "2", "--set", "Font=Oswald Bold", "--set", "Names=\xC5\x81UKASZ \xC5\xBB\xC3\x93\xC5\x81\xC4\x86|\xD0\x96\xD0\x95\xD0\x9D\xD0\xAF"});
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    compareWithNative({"--frames", "2", "--set", "Fit=Fit Inside",
                       "--set", "Names=Dana \xD7\x93\xD7\xA0\xD7\x94|\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF 2024"},
                      {"--set", "Font File=" + windowsPath(font)}, {"--set", "Font File=" + font});
}

TEST_F(WineRenderTest, DllRefusesADeviceAsANamesFileWithoutHanging)
{
    const hosttest::ProcessResult windows =
        runWindowsTool({"--size", "64x36", "--set", "Names File=CON", "--output", windowsPath(work / "device-as-names.png")});
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    EXPECT_NE(windows.err.find("[plug-in log] [QorFX] names file \"CON\" is a device or pipe"), std::string::npos)
        << windows.err;
}

TEST_F(WineRenderTest, DllLetsTheProcessEndWithAnInstanceAlive)
{
    // By the loader's detach at the process's end Windows has ended every other thread,
    // ours perhaps inside a lock: the DLL must touch no lock, condition variable or thread.
    const std::string names = (work / "exit-names.txt").string();
    std::ofstream(names, std::ios::binary) << exitcases::exitNamesText();
    for (const exitcases::ExitCase& exitCase : exitcases::exitCases()) {
        SCOPED_TRACE(exitCase.what);
        const std::string path =
            windowsPath(exitCase.file == exitcases::FollowedFile::names ? names : exitcases::exitFontPath());
        std::vector<std::string> command = {"timeout", "-k", "5", "120", "wine", tool.string()};
        const std::vector<std::string> arguments =
            exitcases::exitArguments(exitCase, path, windowsPath(work / "exit.png"));
        command.insert(command.end(), arguments.begin(), arguments.end());
        hosttest::EnvironmentChanges changes = environment;
        changes.push_back({"FXQOR_WAIT_FOR_FONT_FILES", exitCase.waitForFaces});
        changes.push_back({"FXQOR_WAIT_FOR_LETTERS", exitCase.waitForLetters});
        const hosttest::ProcessResult windows = hosttest::runProcess(command, changes, work.string());
        ASSERT_NE(windows.exitCode, 124) << "the process did not end\n" << windows.err;
        EXPECT_EQ(windows.exitCode, 0) << windows.err;
        EXPECT_EQ(windows.err.find("made in") != std::string::npos, exitCase.faceMade) << windows.err;
        EXPECT_EQ(windows.err.find("[QorFX] names file"), std::string::npos) << windows.err;
    }
}

TEST_F(WineRenderTest, RendersOnACoreContextLikeTheNativeModule)
{
    for (const std::vector<std::string>& smoke : smokeSettings)
        compareWithNative(smoke);
}

void WineRenderTest::compareWithNative(const std::vector<std::string>& smoke)
{
    compareWithNative(smoke, {}, {});
}

void WineRenderTest::compareWithNative(const std::vector<std::string>& common,
                                       const std::vector<std::string>& windowsOnly,
                                       const std::vector<std::string>& nativeOnly)
{
    std::string described;
    for (const std::string& word : common)
        described += word + " ";
    SCOPED_TRACE(described);
    std::vector<std::string> settings = {"--size", "320x180", "--fps", "30"};
    settings.insert(settings.end(), common.begin(), common.end());
    std::vector<std::string> windowsArguments = settings;
    windowsArguments.insert(windowsArguments.end(), windowsOnly.begin(), windowsOnly.end());
    windowsArguments.insert(windowsArguments.end(), {"--output", windowsPath(work / "windows.png")});
    const hosttest::ProcessResult windows = runWindowsTool(windowsArguments);
    ASSERT_EQ(windows.exitCode, 0) << windows.out << windows.err;
    EXPECT_NE(windows.out.find("Core Profile"), std::string::npos) << windows.out;
    EXPECT_EQ(windows.err.find("contract violation"), std::string::npos) << windows.err;
    EXPECT_EQ(windows.err.find("[QorFX] names file"), std::string::npos) << windows.err;

    std::vector<std::string> nativeArguments = settings;
    nativeArguments.insert(nativeArguments.end(), nativeOnly.begin(), nativeOnly.end());
    nativeArguments.insert(nativeArguments.end(), {"--output", (work / "native.png").string()});
    const hosttest::ProcessResult native = runNativeTool(nativeArguments);
    ASSERT_EQ(native.exitCode, 0) << native.err;

    host::Image windowsImage;
    host::Image nativeImage;
    std::string error;
    ASSERT_TRUE(host::loadImageFile((work / "windows.png").string(), windowsImage, error)) << error;
    ASSERT_TRUE(host::loadImageFile((work / "native.png").string(), nativeImage, error)) << error;
    ASSERT_EQ(windowsImage.width, nativeImage.width);
    ASSERT_EQ(windowsImage.height, nativeImage.height);
    // The comparison means something only when the picture has content: letters and camera.
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < nativeImage.rgba.size(); i += 4)
        colours.push_back(uint32_t(nativeImage.rgba[i]) << 16 | uint32_t(nativeImage.rgba[i + 1]) << 8 |
                          nativeImage.rgba[i + 2]);
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 100) << "the picture is nearly flat";
    double difference[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < nativeImage.rgba.size(); ++i)
        difference[i % 4] += std::abs(int(windowsImage.rgba[i]) - int(nativeImage.rgba[i]));
    const double pixels = double(nativeImage.width) * nativeImage.height;
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_LE(difference[channel] / pixels, 1.0) << "mean difference of channel " << channel << " in 1/255";
}

} // namespace
