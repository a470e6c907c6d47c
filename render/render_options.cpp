#include "render/render_options.h"

#include "host/parameter_assignment.h"
#include "render/video_pipe.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace render {

namespace {

constexpr int maxDimension = 16384;
constexpr int maxFrames = 1000000;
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
        if (j < name.size() && name[j] == '0') {
            ++j;
            if (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])))
                digits = name[j++] - '0';
        }
        if (j >= name.size() || name[j] != 'd' || found) {
            error = "output name \"" + name + "\" may hold one frame number as %d or %0Nd (N 1 to 9), nothing else after %";
            return false;
        }
        found = true;
        pattern = FramePattern{i, j + 1 - i, digits};
        i = j;
    }
    return true;
}

bool parsePositiveInt(const std::string& text, int limit, int& value)
{
    double number = 0;
    if (!host::parseNumber(text, number) || number != std::floor(number) || number < 1 || number > limit)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    return parsePositiveInt(text.substr(0, x), maxDimension, width) &&
           parsePositiveInt(text.substr(x + 1), maxDimension, height);
}

bool checkOutputFolder(const std::string& path, std::string& error)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code code;
    if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
        error = "output folder " + folder.string() + " does not exist";
        return false;
    }
    if (std::filesystem::path(path).filename().empty()) {
        error = "output name \"" + path + "\" has no file name";
        return false;
    }
    return true;
}

/// What parsing knows beyond the options record: whether --size was given, so
/// that a sheet without it takes its smaller cell size.
struct ParseState {
    RenderOptions& options;  ///< filled as the options are read
    bool sizeGiven = false;  ///< --size was on the command line
};

/// One command-line option: how it is spelled, how the usage shows it, and what it sets.
struct OptionSpec {
    const char* name;       ///< the spelling the usage shows ("--frames")
    const char* shortName;  ///< a one-letter spelling ("-o"), or null
    const char* valueName;  ///< what the usage calls its value ("N"), or null for a switch
    const char* help;       ///< usage text; each further line is indented under the first
    bool (*apply)(ParseState& state, const std::string& value, std::string& error);  ///< value is empty for a switch
};

// The usage lists the options in this order; the help text starts in this column.
constexpr size_t helpColumn = 21;

const OptionSpec optionTable[] = {
    {"--module", nullptr, "PATH", "plug-in module (default: VJQorFX_Lettora next to this program)",
     [](ParseState& state, const std::string& value, std::string&) {
         state.options.modulePath = value;
         return true;
     }},
    {"--output", "-o", "FILE",
     "what to write (default lettora.png):\n"
     "  name.png      the last frame\n"
     "  name_%04d.png every frame, numbered from 0 (%d or %0Nd, N 1 to 9)\n"
     "  name.mp4      every frame as an H.264 clip; needs ffmpeg on PATH\n"
     "  name.pixels   the last frame as an FFGL thumbnail's raw values (0xRRGGBBAA,\n"
     "                little-endian, top row first), as the module embeds its own",
     [](ParseState& state, const std::string& value, std::string&) {
         state.options.outputPath = value;
         return true;
     }},
    {"--frames", nullptr, "N", "frames to render (default 1); for a sheet, frames per cell",
     [](ParseState& state, const std::string& value, std::string& error) {
         if (parsePositiveInt(value, maxFrames, state.options.frames))
             return true;
         error = "--frames " + value + " is not a whole number from 1 to " + std::to_string(maxFrames);
         return false;
     }},
    {"--fps", nullptr, "RATE", "frame rate; the plug-in's frame step is 1/RATE (default 60)",
     [](ParseState& state, const std::string& value, std::string& error) {
         double number = 0;
         if (!host::parseNumber(value, number) || number < 1.0 || number > 1000.0) {
             error = "--fps " + value + " is not a frame rate from 1 to 1000";
             return false;
         }
         state.options.framesPerSecond = number;
         return true;
     }},
    {"--size", nullptr, "WxH", "output size in pixels (default 1920x1080; a sheet cell: 480x270)",
     [](ParseState& state, const std::string& value, std::string& error) {
         if (!parseSize(value, state.options.width, state.options.height)) {
             error = "--size " + value + " is not WIDTHxHEIGHT with each from 1 to " + std::to_string(maxDimension);
             return false;
         }
         state.sizeGiven = true;
         return true;
     }},
    {"--bpm", nullptr, "TEMPO", "host tempo sent with every frame (default 120)",
     [](ParseState& state, const std::string& value, std::string& error) {
         double number = 0;
         if (!host::parseNumber(value, number) || number <= 1.0 || number >= 1000.0) {
             error = "--bpm " + value + " is not a tempo above 1 and below 1000";
             return false;
         }
         state.options.bpm = static_cast<float>(number);
         return true;
     }},
    {"--no-bar-phase", nullptr, nullptr,
     "send the tempo with a bar phase that stays 0, like a host\n"
     "without a transport: the effect runs freely at the tempo",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.barPhase = false;
         return true;
     }},
    {"--start", nullptr, "SECONDS", "host clock at the first frame (default 0)",
     [](ParseState& state, const std::string& value, std::string& error) {
         double number = 0;
         if (!host::parseNumber(value, number) || number < 0.0) {
             error = "--start " + value + " is not a time of 0 seconds or more";
             return false;
         }
         state.options.startSeconds = number;
         return true;
     }},
    {"--set", nullptr, "NAME=VALUE",
     "set a parameter, repeatable; option parameters take a label\n"
     "(--set \"Look=Neon Outline\"), switches on/off, texts any text,\n"
     "files a path (--set \"Names File=names.txt\")",
     [](ParseState& state, const std::string& value, std::string&) {
         state.options.settings.push_back(value);
         return true;
     }},
    {"--sheet", nullptr, "KIND",
     "a contact sheet, one labelled cell per look (looks) or per font\n"
     "with one name each (fonts), on the same input; --set applies to every cell",
     [](ParseState& state, const std::string& value, std::string& error) {
         if (parseSheetKind(value, state.options.sheet))
             return true;
         error = "--sheet " + value + " is not a sheet (looks or fonts)";
         return false;
     }},
    {"--input", nullptr, "FILE", "PNG or JPEG input picture (default: built-in camera stand-in)",
     [](ParseState& state, const std::string& value, std::string&) {
         state.options.inputPath = value;
         return true;
     }},
    {"--list", nullptr, nullptr, "print the plug-in's identity and parameter table, render nothing",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.list = true;
         return true;
     }},
    {"--list-markdown", nullptr, nullptr, "print the controls as the README's Markdown table, render nothing",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.listMarkdown = true;
         return true;
     }},
    {"--thumbnail", nullptr, "FILE",
     "write the thumbnail the plug-in hands a host's effect browser as a PNG,\n"
     "render nothing",
     [](ParseState& state, const std::string& value, std::string&) {
         state.options.thumbnailPath = value;
         return true;
     }},
    {"--no-strict", nullptr, nullptr,
     "skip the context-state checks after each call into the plug-in and\n"
     "the checks of its thumbnail and event answers",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.strict = false;
         return true;
     }},
    {"--quiet", nullptr, nullptr, "no progress bar and no summary line",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.quiet = true;
         return true;
     }},
    {"--help", "-h", nullptr, "this text",
     [](ParseState& state, const std::string&, std::string&) {
         state.options.help = true;
         return true;
     }},
};

/// The option spelled `argument`, or null.
const OptionSpec* findOption(const std::string& argument)
{
    for (const OptionSpec& option : optionTable) {
        if (argument == option.name || (option.shortName != nullptr && argument == option.shortName))
            return &option;
    }
    return nullptr;
}

/// One option's lines of the usage: its spelling and value, then its help in the help column.
std::string usageEntry(const OptionSpec& option)
{
    std::string entry = std::string("  ") + option.name;
    if (option.valueName != nullptr)
        entry += std::string(" ") + option.valueName;
    entry.append(entry.size() < helpColumn ? helpColumn - entry.size() : 1, ' ');
    for (const char* c = option.help; *c != '\0'; ++c) {
        entry += *c;
        if (*c == '\n')
            entry.append(helpColumn, ' ');
    }
    return entry + "\n";
}

} // namespace

std::string renderUsage()
{
    std::string usage = "usage: lettora-render [options]\n"
                        "Renders frames of an FFGL effect module headless and writes PNG files, an MP4 or a contact sheet.\n";
    for (const OptionSpec& option : optionTable)
        usage += usageEntry(option);
    return usage + "Exit status: 0 done, 1 module, GL, input, output or ffmpeg failure, 2 bad argument,\n"
                   "3 done but the plug-in broke the context-state contract or answered a panel call wrongly.\n";
}

bool isThumbnailDataFileName(const std::string& path)
{
    const std::string ending = ".pixels";
    return path.size() > ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0;
}

std::string sequenceFileName(const std::string& pattern, int frame)
{
    bool found = false;
    FramePattern where;
    std::string ignored;
    if (!findFramePattern(pattern, found, where, ignored) || !found)
        return pattern;
    std::string digits = std::to_string(frame);
    if (static_cast<int>(digits.size()) < where.digits)
        digits.insert(0, static_cast<size_t>(where.digits) - digits.size(), '0');
    return pattern.substr(0, where.start) + digits + pattern.substr(where.start + where.length);
}

bool parseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error)
{
    options = RenderOptions{};
    ParseState state{options};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const OptionSpec* option = findOption(argument);
        if (option == nullptr) {
            error = "unknown option " + argument + " (see --help)";
            return false;
        }
        std::string value;
        if (option->valueName != nullptr) {
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!option->apply(state, value, error))
            return false;
    }
    if (options.help || options.list || options.listMarkdown)
        return true;
    if (!options.thumbnailPath.empty())
        return checkOutputFolder(options.thumbnailPath, error);
    FramePattern pattern;
    if (!findFramePattern(options.outputPath, options.sequence, pattern, error))
        return false;
    options.video = isVideoFileName(options.outputPath);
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
    if (options.sheet != SheetKind::none && !state.sizeGiven) {
        options.width = sheetCellWidth;
        options.height = sheetCellHeight;
    }
    return checkOutputFolder(options.outputPath, error);
}

} // namespace render
