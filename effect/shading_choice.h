#pragma once
// Which of the two shading plans an instance draws with. Both give the same
// pictures; they differ in where the time goes. A software rasteriser pays
// for every fragment, so trimming the glyph quads to where they can leave a
// mark saves most of its work. A graphics card shades whole quads almost for
// free while each extra draw call and scissor change costs the host's render
// thread, which every layer of the composition shares: there the passes draw
// whole quads in as few calls as they need.

#include <cstdint>
#include <string>

namespace lettora {

/// How the background and letter passes cover the frame.
enum class ShadingMode : uint8_t {
    Trimmed,   ///< glyphs cut to where they can leave a mark, background left out under solid letters
    Whole,     ///< every glyph quad whole in one call, the background everywhere in one call
};

/// What FXQOR_SHADING_PLAN asks for.
enum class ShadingSetting : uint8_t {
    Automatic,   ///< unset or unknown: the renderer decides
    Trimmed,     ///< "trimmed"
    Whole,       ///< "whole"
};

/// The context's renderer as the driver names it.
struct RendererNames {
    const char* renderer = nullptr;   ///< GL_RENDERER, null when the driver gave none
    const char* vendor = nullptr;     ///< GL_VENDOR, null when the driver gave none
};

/// Reads a setting: "trimmed" or "whole" in any case, with surrounding blanks;
/// anything else (or null) is Automatic.
ShadingSetting parseShadingSetting(const char* text);

/// The process-wide FXQOR_SHADING_PLAN setting, read from the environment on first use.
ShadingSetting shadingSettingFromEnvironment();

/// Makes the next use read FXQOR_SHADING_PLAN again; for tests.
void resetShadingSettingForTesting();

/// Whether the renderer draws in software on the processor.
bool isSoftwareRasteriser(const RendererNames& names);

/// The mode a setting and a renderer give: a forced setting wins, otherwise
/// software rasterisers trim and every other renderer draws whole quads.
ShadingMode chooseShadingMode(const RendererNames& names, ShadingSetting setting);

/// The line that says which renderer was found and which mode it gets, with its line feed.
std::string describeShadingChoice(const RendererNames& names, ShadingSetting setting, ShadingMode mode);

/// Reports the choice through the diagnostics (standard error and the host's
/// log) on the first call of the process only; later calls do nothing.
void reportShadingChoiceOnce(const RendererNames& names, ShadingSetting setting, ShadingMode mode);

/// Lets the next reportShadingChoiceOnce report again; for tests.
void resetShadingReportForTesting();

} // namespace lettora
