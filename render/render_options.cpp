/*
 * Turns the command line into a RenderOptions record and builds the usage text, both driven by one
 * option table. parseRenderOptions looks each option up in the table and hands the entry and its
 * value to applyOption, which sets a field directly or calls a reader that checks the value. The
 * readers share a ParseState, so that later options and the closing checks can depend on earlier
 * ones. Once the arguments are read, the output name decides between sequence, clip, raw thumbnail
 * data and plain picture, and clashing choices are refused. The first error ends parsing with its
 * message in the caller's string.
 */
#include "render/render_options.h"

#include "host/parameter_assignment.h"
#include "render/output_names.h"
#include "render/video_pipe.h"

#include <cmath>

namespace render {

namespace {

// This limit and the next are passed to parsePositiveInt; both fit an int, so its cast from double
// loses nothing.
constexpr int maxDimension = 16384;
constexpr int maxFrames = 1000000;
constexpr int sheetCellWidth = 480;    // cell size of a sheet when --size is not given
constexpr int sheetCellHeight = 270;

bool parsePositiveInt(const std::string& text, int limit, int& value)
{
    double number = 0;
    if (!host::parseNumber(text, number) || number != std::floor(number) || number < 1 || number > limit)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Splits at the first x of either case: "1920x1080" gives 1920 and 1080. A second x stays in the
// height part and is left to the number parser. The width may already be stored when the height is
// refused, so the outputs count only when the result is true.
bool parseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    return parsePositiveInt(text.substr(0, x), maxDimension, width) &&
           parsePositiveInt(text.substr(x + 1), maxDimension, height);
}

/// What parsing knows beyond the options record: whether --size was given, so
/// that a sheet without it takes its smaller cell size.
struct ParseState {
    RenderOptions& options;  ///< filled as the options are read
    bool sizeGiven = false;  ///< --size was on the command line
};

/// Sets `error` and refuses the value.
bool refuse(std::string& error, const std::string& message)
{
    error = message;
    // The constant false lets a reader return the call directly or write it after || as the
    // failing branch of a check.
    return false;
}

bool readFrames(ParseState& state, const std::string& value, std::string& error)
{
    return parsePositiveInt(value, maxFrames, state.options.frames) ||
           refuse(error, "--frames " + value + " is not a whole number from 1 to " + std::to_string(maxFrames));
}

bool readFramesPerSecond(ParseState& state, const std::string& value, std::string& error)
{
    double number = 0;
    // Both ends are allowed. The lower bound also keeps zero out, because run() passes the
    // reciprocal of the rate to the plug-in as its frame step.
    if (!host::parseNumber(value, number) || number < 1.0 || number > 1000.0)
        return refuse(error, "--fps " + value + " is not a frame rate from 1 to 1000");
    state.options.framesPerSecond = number;
    return true;
}

bool readSize(ParseState& state, const std::string& value, std::string& error)
{
    // Recorded apart from the numbers: an explicit --size 1920x1080 equals the defaults and could
    // not be told from a missing --size later.
    state.sizeGiven = true;
    return parseSize(value, state.options.width, state.options.height) ||
           refuse(error, "--size " + value + " is not WIDTHxHEIGHT with each from 1 to " + std::to_string(maxDimension));
}

bool readBpm(ParseState& state, const std::string& value, std::string& error)
{
    double number = 0;
    // Both ends are excluded here, unlike the frame rate: 1 and 1000 are refused, 1.5 and 999
    // pass.
    if (!host::parseNumber(value, number) || number <= 1.0 || number >= 1000.0)
        return refuse(error, "--bpm " + value + " is not a tempo above 1 and below 1000");
    state.options.bpm = static_cast<float>(number);
    return true;
}

bool readStart(ParseState& state, const std::string& value, std::string& error)
{
    double number = 0;
    if (!host::parseNumber(value, number) || number < 0.0)
        return refuse(error, "--start " + value + " is not a time of 0 seconds or more");
    state.options.startSeconds = number;
    return true;
}

bool readSetting(ParseState& state, const std::string& value, std::string&)
{
    // Stored unchecked, since names can be resolved only against the loaded module's parameters;
    // run() does that through resolveSettings.
    state.options.settings.push_back(value);
    return true;
}

bool readSheet(ParseState& state, const std::string& value, std::string& error)
{
    return parseSheetKind(value, state.options.sheet) ||
           refuse(error, "--sheet " + value + " is not a sheet (looks, fonts or cells)");
}

bool readCell(ParseState& state, const std::string& value, std::string&)
{
    // Opens a cell with no settings of its own, which later --cell-set options fill until the next
    // --cell. After --cell A --cell-set X=1 --cell B, the setting belongs to A and B has none.
    state.options.cells.push_back(SheetCellPlan{value, {}});
    return true;
}

bool readCellSetting(ParseState& state, const std::string& value, std::string& error)
{
    // back() on an empty vector is undefined, so this test has to come before the append.
    if (state.options.cells.empty())
        return refuse(error, "--cell-set " + value + " comes before any --cell");
    state.options.cells.back().settings.push_back(value);
    return true;
}

/// How an option takes effect.
enum class OptionKind {
    onOff,   ///< takes no value: sets `flag` to `flagValue`
    text,    ///< keeps its value as it is in `text`
    parsed,  ///< `parse` reads and checks its value
};

/// One command-line option: how it is spelled, how the usage shows it, and what it sets.
struct OptionSpec {
    const char* name;                    ///< the spelling the usage shows ("--frames")
    const char* shortName;               ///< a one-letter spelling ("-o"), or null
    const char* valueName;               ///< what the usage calls its value ("N"), or null for a switch
    const char* help;                    ///< usage text; each further line is indented under the first
    OptionKind kind;                     ///< which of the three fields below applies
    // A pointer to member rather than to a variable: the table exists without any RenderOptions,
    // and applyOption joins the pointer to the record being filled.
    bool RenderOptions::*flag;           ///< onOff: the field it sets
    bool flagValue;                      ///< onOff: the value it sets there
    std::string RenderOptions::*text;    ///< text: the field that keeps the value
    bool (*parse)(ParseState& state, const std::string& value, std::string& error);  ///< parsed: reads the value
};

// This builder and the two after it set `kind` and fill the fields that kind does not use with
// null or false. applyOption follows the pointer that `kind` selects without a null check, so the
// two must agree; building rows through these functions keeps them in step.
constexpr OptionSpec onOffOption(const char* name, const char* shortName, const char* help,
                                 bool RenderOptions::*flag, bool value)
{
    return OptionSpec{name, shortName, nullptr, help, OptionKind::onOff, flag, value, nullptr, nullptr};
}

constexpr OptionSpec textOption(const char* name, const char* shortName, const char* valueName, const char* help,
                                std::string RenderOptions::*text)
{
    return OptionSpec{name, shortName, valueName, help, OptionKind::text, nullptr, false, text, nullptr};
}

// A reader passed here must set `error` whenever it returns false, because parseRenderOptions
// hands that message on unchanged.
constexpr OptionSpec parsedOption(const char* name, const char* valueName, const char* help,
                                  bool (*parse)(ParseState&, const std::string&, std::string&))
{
    return OptionSpec{name, nullptr, valueName, help, OptionKind::parsed, nullptr, false, nullptr, parse};
}

// The usage lists the options in this order; the help text starts in this column.
constexpr size_t helpColumn = 21;

// Lookup, parsing and usage all work from these rows, so a new option needs a row here and, if its
// value is checked, a reader above. A row with a value name makes the parser consume the next
// argument.
const OptionSpec optionTable[] = {
    textOption("--module", nullptr, "PATH", "plug-in module (default: VJQorFX_Lettora next to this program)",
               &RenderOptions::modulePath),
    textOption("--output", "-o", "FILE",
               "what to write (default lettora.png):\n"
               "  name.png      the last frame\n"
               "  name_%04d.png every frame, numbered from 0 (%d or %0Nd, N 1 to 9)\n"
               "  name.mp4      every frame as an H.264 clip; needs ffmpeg on PATH\n"
               "  name.pixels   the last frame as an FFGL thumbnail's raw values (0xRRGGBBAA,\n"
               "                little-endian, top row first), as the module embeds its own",
               &RenderOptions::outputPath),
    parsedOption("--frames", "N", "frames to render (default 1); for a sheet, frames per cell", readFrames),
    parsedOption("--fps", "RATE", "frame rate; the plug-in's frame step is 1/RATE (default 60)", readFramesPerSecond),
    parsedOption("--size", "WxH", "output size in pixels (default 1920x1080; a sheet cell: 480x270)", readSize),
    parsedOption("--bpm", "TEMPO", "host tempo sent with every frame (default 120)", readBpm),
    onOffOption("--no-bar-phase", nullptr,
                "send the tempo with a bar phase that stays 0, like a host\n"
                "without a transport: the effect runs freely at the tempo",
                &RenderOptions::barPhase, false),
    parsedOption("--start", "SECONDS", "host clock at the first frame (default 0)", readStart),
    parsedOption("--set", "NAME=VALUE",
                 "set a parameter, repeatable; option parameters take a label\n"
                 "(--set \"Look=Neon Outline\"), switches on/off, texts any text,\n"
                 "files a path (--set \"Names File=names.txt\")",
                 readSetting),
    parsedOption("--sheet", "KIND",
                 "a contact sheet, one labelled cell per look (looks), per font\n"
                 "with one name each (fonts) or per --cell (cells), on the same input;\n"
                 "--set applies to every cell",
                 readSheet),
    parsedOption("--cell", "LABEL", "a cell of a sheet of cells, labelled LABEL (ASCII)", readCell),
    parsedOption("--cell-set", "NAME=VALUE", "a parameter value for the last --cell only", readCellSetting),
    textOption("--input", nullptr, "FILE", "PNG or JPEG input picture (default: built-in camera stand-in)",
               &RenderOptions::inputPath),
    onOffOption("--list", nullptr, "print the plug-in's identity and parameter table, render nothing",
                &RenderOptions::list, true),
    onOffOption("--list-markdown", nullptr, "print the controls as the README's Markdown table, render nothing",
                &RenderOptions::listMarkdown, true),
    textOption("--thumbnail", nullptr, "FILE",
               "write the thumbnail the plug-in hands a host's effect browser as a PNG,\n"
               "render nothing",
               &RenderOptions::thumbnailPath),
    onOffOption("--no-strict", nullptr,
                "skip the context-state checks after each call into the plug-in and\n"
                "the checks of its thumbnail and event answers",
                &RenderOptions::strict, false),
    onOffOption("--quiet", nullptr, "no progress bar and no summary line", &RenderOptions::quiet, true),
    onOffOption("--exit-with-instance", nullptr,
                "render without pausing for files, then end the process with the\n"
                "instance alive and the module loaded, as a host that quits without\n"
                "removing its effects (a test of the module's exit)",
                &RenderOptions::exitWithInstance, true),
    onOffOption("--help", "-h", "this text", &RenderOptions::help, true),
};

/// Takes an option's value (empty for a switch) into the options; false with `error` set when it is refused.
bool applyOption(const OptionSpec& option, ParseState& state, const std::string& value, std::string& error)
{
    switch (option.kind) {
    case OptionKind::onOff:
        // For --no-strict this stores false in `strict`; giving a switch twice has the same effect
        // as once.
        state.options.*option.flag = option.flagValue;
        return true;
    case OptionKind::text:
        // A repeated text option replaces the earlier value, unlike --set, which adds one.
        state.options.*option.text = value;
        return true;
    case OptionKind::parsed:
        return option.parse(state, value, error);
    }
    // Reached only if `kind` holds none of the three values; `error` is then left as it was.
    return false;
}

/// The option spelled `argument`, or null.
const OptionSpec* findOption(const std::string& argument)
{
    for (const OptionSpec& option : optionTable) {
        // Only whole spellings match, not prefixes or a --name=value form. The null test must come
        // first, since comparing a std::string with a null pointer is undefined.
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
    // "  --frames N" has 12 characters and gets 9 spaces to reach 21; "  --cell-set NAME=VALUE"
    // already has 23 and gets a single one, so its help starts further right.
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

bool parseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error)
{
    // Starting from the defaults keeps anything already in the caller's record from surviving.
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
            // Stepping past the value keeps the loop from looking it up as an option. It is taken
            // as it stands, even when it begins with dashes.
            value = argv[++i];
        }
        if (!applyOption(*option, state, value, error))
            return false;
    }
    // These choices skip the checks of the output name, and the flags derived from it stay false.
    // The whole command line has been read by now, so an unknown option after --help is still an
    // error.
    if (options.help || options.list || options.listMarkdown)
        return true;
    if (!options.thumbnailPath.empty())
        return checkOutputFolder(options.thumbnailPath, error);
    // A false result means a bad '%', not a missing pattern: a plain name returns true and leaves
    // `sequence` false.
    if (!hasFramePattern(options.outputPath, options.sequence, error))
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
    // renderSheet fills a single image that run() writes as one PNG, so a sheet cannot combine
    // with the other output forms.
    if (options.sheet != SheetKind::none && (options.video || options.sequence || options.thumbnailData)) {
        error = "a sheet is one picture: --output must name one PNG file";
        return false;
    }
    // Has to wait until the loop is done, since --size may follow --sheet. Without --size a cell
    // becomes 480x270; a given size is kept.
    if (options.sheet != SheetKind::none && !state.sizeGiven) {
        options.width = sheetCellWidth;
        options.height = sheetCellHeight;
    }
    // Checking the folder here reports a bad path before any frame is rendered.
    return checkOutputFolder(options.outputPath, error);
}

} // namespace render
