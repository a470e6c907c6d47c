/*
 * Runs hb-shape and hb-view as child processes under one fixed locale. Both runs pass the same
 * exit-code check, which writes the caller's error text. Shaping then picks the glyph numbers out
 * of the printed JSON by string search, while drawing leaves its result in the PNG file.
 */
#include "tests/support/harfbuzz_tools.h"

#include "run_process.h"
#include "text/unicode.h"

#include <cstdlib>

namespace hbtools {

namespace {

// The tools take the language from the locale; the plain one names none, as
// the shaper leaves it unset.
const hosttest::EnvironmentChanges kPlainLocale = {{"LC_ALL", "C.UTF-8"}, {"LANG", "C.UTF-8"}, {"LANGUAGE", ""}};

/// The integer after `"key":` in one JSON object of hb-shape's output.
bool readField(const std::string& object, const char* key, int64_t& value)
{
    // Quotes and colon are part of the search text, so a short key such as g matches only as a
    // whole key.
    const std::string tag = std::string("\"") + key + "\":";
    const std::size_t at = object.find(tag);
    if (at == std::string::npos) return false;
    char* end = nullptr;
    value = std::strtoll(object.c_str() + at + tag.size(), &end, 10);
    // strtoll leaves end where it started when it finds no number, which tells a missing value
    // from a real 0.
    return end != object.c_str() + at + tag.size();
}

bool failed(const hosttest::ProcessResult& run, const char* tool, std::string& error)
{
    if (run.exitCode == 0) return false;
    error = std::string(tool) + " failed (exit " + std::to_string(run.exitCode) +
            "; Debian package libharfbuzz-bin): " + run.err;
    return true;
}

} // namespace

bool shapeWithHbShape(const std::string& fontPath, const std::string& utf8, std::vector<ReferenceGlyph>& glyphs,
                      std::string& error)
{
    glyphs.clear();
    // Without --no-glyph-names, "g" would hold a name in quotes and readField would refuse it.
    const hosttest::ProcessResult run = hosttest::runProcess(
        {"hb-shape", "--no-glyph-names", "--output-format=json", "--font-funcs=ot", fontPath, utf8}, kPlainLocale);
    if (failed(run, "hb-shape", error)) return false;
    // [{"g":215,"cl":3,"dx":0,"dy":0,"ax":532,"ay":0},...]
    for (std::size_t open = run.out.find('{'); open != std::string::npos; open = run.out.find('{', open + 1)) {
        // Glyph objects are flat, so the first closing brace ends this one.
        const std::string object = run.out.substr(open, run.out.find('}', open) - open);
        int64_t g, cl, ax, ay, dx, dy;
        if (!readField(object, "g", g) || !readField(object, "cl", cl) || !readField(object, "ax", ax) ||
            !readField(object, "ay", ay) || !readField(object, "dx", dx) || !readField(object, "dy", dy)) {
            error = "hb-shape printed a glyph this test does not read: " + object;
            return false;
        }
        // Advances go before offsets here, unlike in the printed order: the sample above becomes
        // {215, 3, 532, 0, 0, 0}.
        glyphs.push_back({uint32_t(g), uint32_t(cl), int32_t(ax), int32_t(ay), int32_t(dx), int32_t(dy)});
    }
    // A run that exits with 0 but prints no glyphs still counts as a failure.
    if (glyphs.empty()) error = "hb-shape printed no glyphs: " + run.out;
    return !glyphs.empty();
}

bool drawWithHbView(const std::string& fontPath, const std::string& utf8, int pixelsPerEm,
                    const std::string& outputPath, std::string& error)
{
    const hosttest::ProcessResult run = hosttest::runProcess(
        {"hb-view", "--font-funcs=ot", "--font-size=" + std::to_string(pixelsPerEm), "--output-format=png",
         "--output-file=" + outputPath, fontPath, utf8},
        kPlainLocale);
    return !failed(run, "hb-view", error);
}

std::string utf8Of(const std::u32string& text)
{
    return text::encodeUtf8(text);
}

} // namespace hbtools
