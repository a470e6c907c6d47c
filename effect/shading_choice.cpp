#include "effect/shading_choice.h"

#include "gl/diagnostics.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace lettora {

namespace {

/// Pieces of renderer names, in lower case, that mark a renderer drawing on the processor.
const char* const softwareRendererMarks[] = {
    "llvmpipe",                        // Mesa's LLVM rasteriser; also zink over lavapipe names it
    "softpipe",                        // Mesa's reference rasteriser
    "swiftshader",                     // Google's, alone or behind ANGLE
    "microsoft basic render driver",   // Windows with no display driver, OpenGL over Direct3D 12
    "gdi generic",                     // Windows' own OpenGL 1.1
};

/// Longest piece of a driver's name that goes into the log line.
constexpr std::size_t longestLoggedName = 160;

// Read once per process, like the fixed frame step.
bool settingRead = false;
ShadingSetting setting = ShadingSetting::Automatic;
std::atomic<bool> choiceReported{false};

// Plain ASCII folding: the host's locale must not change what a name matches.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(const char* text)
{
    std::string folded = text != nullptr ? text : "";
    for (char& c : folded)
        c = lowerAscii(c);
    return folded;
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool namesSoftware(const char* name)
{
    const std::string folded = lowerAscii(name);
    for (const char* mark : softwareRendererMarks) {
        if (folded.find(mark) != std::string::npos)
            return true;
    }
    return false;
}

// A driver's name is outside text: a line feed in it must not split the log
// line, and an endless one must not flood the log.
std::string loggable(const char* name)
{
    if (name == nullptr)
        return "(none)";
    std::string text;
    for (const char* c = name; *c != '\0' && text.size() < longestLoggedName; ++c)
        text += static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f ? ' ' : *c;
    if (std::strlen(name) > longestLoggedName)
        text += "...";
    return text;
}

} // namespace

ShadingSetting parseShadingSetting(const char* text)
{
    if (text == nullptr)
        return ShadingSetting::Automatic;
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first != last && isBlank(*first))
        ++first;
    while (last != first && isBlank(last[-1]))
        --last;
    std::string word(first, last);
    for (char& c : word)
        c = lowerAscii(c);
    if (word == "trimmed")
        return ShadingSetting::Trimmed;
    if (word == "whole")
        return ShadingSetting::Whole;
    return ShadingSetting::Automatic;
}

ShadingSetting shadingSettingFromEnvironment()
{
    if (!settingRead) {
        setting = parseShadingSetting(std::getenv("FXQOR_SHADING_PLAN"));
        settingRead = true;
    }
    return setting;
}

void resetShadingSettingForTesting()
{
    settingRead = false;
    setting = ShadingSetting::Automatic;
}

bool isSoftwareRasteriser(const RendererNames& names)
{
    return namesSoftware(names.renderer) || namesSoftware(names.vendor);
}

ShadingMode chooseShadingMode(const RendererNames& names, ShadingSetting forced)
{
    if (forced == ShadingSetting::Trimmed)
        return ShadingMode::Trimmed;
    if (forced == ShadingSetting::Whole)
        return ShadingMode::Whole;
    return isSoftwareRasteriser(names) ? ShadingMode::Trimmed : ShadingMode::Whole;
}

std::string describeShadingChoice(const RendererNames& names, ShadingSetting forced, ShadingMode mode)
{
    std::string line = "[QorFX] renderer: " + loggable(names.renderer) + " (vendor: " + loggable(names.vendor) +
                       "); shading plan: ";
    line += mode == ShadingMode::Trimmed ? "trimmed" : "whole";
    if (forced != ShadingSetting::Automatic)
        line += " (set by FXQOR_SHADING_PLAN)";
    else if (mode == ShadingMode::Trimmed)
        line += " (software rasteriser: letters shaded only where they can leave a mark)";
    else
        line += " (graphics hardware: whole quads, fewest draw calls)";
    return line + "\n";
}

void reportShadingChoiceOnce(const RendererNames& names, ShadingSetting forced, ShadingMode mode)
{
    if (choiceReported.load())
        return;
    // Made before the flag is taken, so that a failed allocation leaves the report to the next instance.
    const std::string line = describeShadingChoice(names, forced, mode);
    if (choiceReported.exchange(true))
        return;
    gl::reportDiagnostic(line);
}

void resetShadingReportForTesting()
{
    choiceReported.store(false);
}

} // namespace lettora
