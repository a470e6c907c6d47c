/*
 * Turns the command line into RenderOptions and expands numbered output names. Parsing starts from
 * defaults, reads the arguments from left to right and stops at the first error. Checks that
 * involve several options wait until the loop has ended, so the order of the options does not
 * matter to them. The kind of output, whether sequence, video or thumbnail data, is derived from
 * the output name itself. The same pattern finder serves both the check here and the later naming
 * of frames, so both accept the same names.
 */
#include "host/tools/render_options.h"

#include "host/parameter_assignment.h"
#include "host/tools/video_pipe.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace host {

namespace {

constexpr int maxDimension = 16384;
constexpr int maxFrames = 1000000;
// The usage text repeats these two numbers by hand, so they have to change together.
constexpr int sheetCellWidth = 480;    // cell size of a sheet when --size is not given
constexpr int sheetCellHeight = 270;

/// Where "%d" / "%0Nd" sits in an output name.
struct FramePattern {
    size_t start = 0;    ///< position of '%'
    size_t length = 0;   ///< characters of the pattern
    int digits = 0;      ///< zero-padded width, 0 for none
};

/// Finds the single frame-number pattern; false with `error` set when a '%' is malformed or repeated.
bool findFramePattern(const std::string& name, bool& found, FramePattern& pattern, std::string& error)
{
    found = false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%')
            continue;
        size_t j = i + 1;
        int digits = 0;
        // A leading 0 may be followed by one width digit. Without that digit, "%0d" behaves like
        // "%d" and pads nothing.
        if (j < name.size() && name[j] == '0') {
            ++j;
            if (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
                digits = name[j++] - '0';
        }
        // Also catches a second pattern, through found, and a '%' that starts something else:
        // "a%d_%d.png" and "100%.png" are both refused.
        if (j >= name.size() || name[j] != 'd' || found) {
            error = "output name \"" + name + "\" may hold one frame number as %d or %0Nd (N 1 to 9), nothing else after %";
            return false;
        }
        found = true;
        // For "name_%04d.png" this stores start 5, length 4 and digits 4.
        pattern = FramePattern{i, j + 1 - i, digits};
        // Continues after the 'd', since the pattern's characters have been dealt with.
        i = j;
    }
    return true;
}

bool parsePositiveInt(const std::string& text, int limit, int& value)
{
    double number = 0;
    // NaN fails the comparison with its own floor, and infinity fails the limit. The range is
    // checked before the cast because converting an out-of-range double to int is undefined. On
    // failure value is left untouched.
    if (!parseNumber(text, number) || number != std::floor(number) || number < 1 || number > limit)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    // "1920x1080" splits at position 4 into "1920" and "1080". Width may already be written when
    // the height turns out to be wrong, so the results count only when this returns true.
    return parsePositiveInt(text.substr(0, x), maxDimension, width) &&
           parsePositiveInt(text.substr(x + 1), maxDimension, height);
}

bool checkOutputFolder(const std::string& path, std::string& error)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code code;
    // An empty parent means the current folder and is accepted. The overload with an error code
    // reports a failed lookup as false instead of throwing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
        error = "output folder " + folder.string() + " does not exist";
        return false;
    }
    // Catches names such as "out/", whose folder may exist but which name no file.
    if (std::filesystem::path(path).filename().empty()) {
        error = "output name \"" + path + "\" has no file name";
        return false;
    }
    return true;
}

} // namespace

std::string renderUsage()
{
    // Defaults and limits are spelled out here as text and must follow the code. The string
    // contains "%04d" and so must be printed as plain text, never used as a printf format.
    return "usage: lettora-render [options]\n"
           "Renders frames of an FFGL effect module headless and writes PNG files, an MP4 or a contact sheet.\n"
           "  --module PATH      plug-in module (default: VJQorFX_Lettora next to this program)\n"
           "  --output FILE      what to write (default lettora.png):\n"
           "                       name.png      the last frame\n"
           "                       name_%04d.png every frame, numbered from 0 (%d or %0Nd, N 1 to 9)\n"
           "                       name.mp4      every frame as an H.264 clip; needs ffmpeg on PATH\n"
           "                       name.pixels   the last frame as an FFGL thumbnail's raw values (0xRRGGBBAA,\n"
           "                                     little-endian, top row first), as the module embeds its own\n"
           "  --frames N         frames to render (default 1); for a sheet, frames per cell\n"
           "  --fps RATE         frame rate; the plug-in's frame step is 1/RATE (default 60)\n"
           "  --size WxH         output size in pixels (default 1920x1080; a sheet cell: 480x270)\n"
           "  --bpm TEMPO        host tempo sent with every frame (default 120)\n"
           "  --no-bar-phase     send the tempo with a bar phase that stays 0, like a host\n"
           "                     without a transport: the effect runs freely at the tempo\n"
           "  --start SECONDS    host clock at the first frame (default 0)\n"
           "  --set NAME=VALUE   set a parameter, repeatable; option parameters take a label\n"
           "                     (--set \"Look=Neon Outline\"), switches on/off, texts any text\n"
           "  --sheet KIND       a contact sheet, one labelled cell per look (looks) or per font\n"
           "                     with one name each (fonts), on the same input; --set applies to every cell\n"
           "  --input FILE       PNG or JPEG input picture (default: built-in camera stand-in)\n"
           "  --list             print the plug-in's identity and parameter table, render nothing\n"
           "  --list-markdown    print the controls as the README's Markdown table, render nothing\n"
           "  --thumbnail FILE   write the thumbnail the plug-in hands a host's effect browser as a PNG,\n"
           "                     render nothing\n"
           "  --no-strict        skip the context-state checks after each call into the plug-in and\n"
           "                     the checks of its thumbnail and event answers\n"
           "  --quiet            no progress bar and no summary line\n"
           "  --help             this text\n"
           "Exit status: 0 done, 1 module, GL, input, output or ffmpeg failure, 2 bad argument,\n"
           "3 done but the plug-in broke the context-state contract or answered a panel call wrongly.\n";
}

bool isThumbnailDataFileName(const std::string& path)
{
    const std::string ending = ".pixels";
    // The name must be longer than the ending, so ".pixels" alone does not count. The comparison
    // is case-sensitive.
    return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

std::string sequenceFileName(const std::string& pattern, int frame)
{
    bool found = false;
    FramePattern where;
    std::string ignored;
    // A name without a pattern, or with a malformed one, comes back unchanged.
    if (!findFramePattern(pattern, found, where, ignored) || !found)
        return pattern;
    std::string digits = std::to_string(frame);
    // Pads but never cuts: with "name_%04d.png", frame 7 gives name_0007.png and frame 12345 gives
    // name_12345.png.
    if (static_cast<int>(digits.size()) < where.digits)
        digits.insert(0, static_cast<size_t>(where.digits) - digits.size(), '0');
    return pattern.substr(0, where.start) + digits + pattern.substr(where.start + where.length);
}

bool parseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error)
{
    // Clears whatever the caller's object held, so only defaults and this command line count.
    options = RenderOptions{};
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        // Sets the error itself, so a branch only has to return false. Each branch that takes a
        // value calls this before it reads argv[++i], which also makes the loop skip the value.
        auto needValue = [&]() {
            if (!hasValue)
                error = "option " + argument + " needs a value";
            return hasValue;
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--list") {
            options.list = true;
        } else if (argument == "--list-markdown") {
            options.listMarkdown = true;
        } else if (argument == "--thumbnail") {
            if (!needValue())
                return false;
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with a dash.
            options.thumbnailPath = argv[++i];
        } else if (argument == "--no-bar-phase") {
            options.barPhase = false;
        } else if (argument == "--sheet") {
            if (!needValue())
                return false;
            const std::string value = argv[++i];
            if (!parseSheetKind(value, options.sheet)) {
                error = "--sheet " + value + " is not a sheet (looks or fonts)";
                return false;
            }
        } else if (argument == "--no-strict") {
            options.strict = false;
        } else if (argument == "--quiet") {
            options.quiet = true;
        } else if (argument == "--module") {
            if (!needValue())
                return false;
            options.modulePath = argv[++i];
        } else if (argument == "--output" || argument == "-o") {
            if (!needValue())
                return false;
            options.outputPath = argv[++i];
        } else if (argument == "--input") {
            if (!needValue())
                return false;
            options.inputPath = argv[++i];
        } else if (argument == "--set") {
            if (!needValue())
                return false;
            // Kept as raw text in the order given, because the names can be checked only against a
            // loaded module's parameter table.
            options.settings.push_back(argv[++i]);
        } else if (argument == "--frames") {
            if (!needValue())
                return false;
            const std::string value = argv[++i];
            if (!parsePositiveInt(value, maxFrames, options.frames)) {
                error = "--frames " + value + " is not a whole number from 1 to " + std::to_string(maxFrames);
                return false;
            }
        } else if (argument == "--size") {
            if (!needValue())
                return false;
            const std::string value = argv[++i];
            if (!parseSize(value, options.width, options.height)) {
                error = "--size " + value + " is not WIDTHxHEIGHT with each from 1 to " + std::to_string(maxDimension);
                return false;
            }
            // Remembered separately because a typed size may equal the default, and the sheet rule
            // below has to tell the two apart.
            sizeGiven = true;
        } else if (argument == "--fps" || argument == "--bpm" || argument == "--start") {
            if (!needValue())
                return false;
            const std::string value = argv[++i];
            double number = 0;
            const bool ok = parseNumber(value, number);
            // The shared branch parses the number once and then applies the limits of the option
            // at hand. Both ends are allowed here, so 1 and 1000 pass.
            if (argument == "--fps" && (!ok || number < 1.0 || number > 1000.0)) {
                error = "--fps " + value + " is not a frame rate from 1 to 1000";
                return false;
            }
            // Both ends are excluded here, unlike for --fps: 1 and 1000 are refused.
            if (argument == "--bpm" && (!ok || number <= 1.0 || number >= 1000.0)) {
                error = "--bpm " + value + " is not a tempo above 1 and below 1000";
                return false;
            }
            if (argument == "--start" && (!ok || number < 0.0)) {
                error = "--start " + value + " is not a time of 0 seconds or more";
                return false;
            }
            if (argument == "--fps")
                options.framesPerSecond = number;
            else if (argument == "--bpm")
                options.bpm = static_cast<float>(number);
            else
                options.startSeconds = number;
        } else {
            error = "unknown option " + argument + " (see --help)";
            return false;
        }
    }
    // These modes write no output file, so the output name is not examined; even a malformed
    // pattern in --output passes here.
    if (options.help || options.list || options.listMarkdown)
        return true;
    // The thumbnail has its own path, so only that one is checked, and the rules for --output
    // below are skipped.
    if (!options.thumbnailPath.empty())
        return checkOutputFolder(options.thumbnailPath, error);
    FramePattern pattern;
    // The search result becomes the sequence flag: a name with a frame number asks for every
    // frame. The position is dropped, since sequenceFileName finds it again for each frame.
    if (!findFramePattern(options.outputPath, options.sequence, pattern, error))
        return false;
    options.video = isVideoFileName(options.outputPath);
    // A clip holds all frames in one file, so a name like "clip_%03d.mp4" contradicts itself.
    if (options.video && options.sequence) {
        error = "output name \"" + options.outputPath + "\" is an MP4 and takes no frame number";
        return false;
    }
    options.thumbnailData = isThumbnailDataFileName(options.outputPath);
    if (options.thumbnailData && options.sequence) {
        error = "output name \"" + options.outputPath + "\" is thumbnail data and takes no frame number";
        return false;
    }
    if (options.sheet != SheetKind::none && (options.video || options.sequence || options.thumbnailData)) {
        error = "a sheet is one picture: --output must name one PNG file";
        return false;
    }
    // Decided after the loop, so --size counts whether it stands before or after --sheet.
    if (options.sheet != SheetKind::none && !sizeGiven) {
        options.width = sheetCellWidth;
        options.height = sheetCellHeight;
    }
    // The file system is consulted last, once the name has passed the checks that need only its
    // text.
    return checkOutputFolder(options.outputPath, error);
}

} // namespace host
