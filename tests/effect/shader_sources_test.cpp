// The three pass sources, line by line: a stray edit to a shader changes what
// every LED wall shows, so each line is pinned here as an independent copy.
#include "effect/shader_sources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One string per source line, without its newline, which joined puts back. Tabs are spelled out as
// \t because the comparison is exact to the character, so a change of indentation in the shader
// counts as a difference too. The tone line stretches luma around 0.5: at a uContrast of 2, an L
// of 0.6 becomes 0.7.
const std::vector<std::string> ncOutLines = {
    "#version 410 core",
    "//#include common",
    "in vec2 vUV;",
    "out vec4 fragColor;",
    "uniform sampler2D uIn;",
    "uniform vec2 uMaxUV;",
    "uniform vec3 uOutA;",
    "uniform vec3 uOutB;",
    "uniform float uCam;",
    "uniform float uContrast;",
    "uniform int uMode;",
    "uniform float uFlash;",
    "float tone(float L) { return clamp((L - 0.5) * uContrast + 0.5, 0.0, 1.0); }",
    "void main()",
    "{",
    "\tvec4 c = texture(uIn, vUV * uMaxUV);",
    "\tvec3 rgb = unpremul(c).rgb;",
    "\tfloat L = tone(luma(rgb));",
    "\tvec3 o;",
    "\tif (uMode == 2) o = mix(uOutA, rgb, uCam);",
    "\telse o = mix(uOutB, mix(uOutA, uOutB, L), uCam);",
    "\to = mix(o, vec3(1.0), uFlash);",
    "\tfragColor = vec4(o, 1.0);",
    "}",
};

// The source is compared as it is stored, so the //#include lines and the shader's own comments
// are pinned as well. The uMode 3 formulas for the outline and its glow are repeated on the CPU by
// shade in shading_plan_test.cpp; a change to them here has to be made there too.
const std::vector<std::string> ncTextLines = {
    "#version 410 core",
    "//#include common",
    "//#include msdf",
    "in vec2 vAtlas;",
    "in vec2 vScreen;",
    "in vec4 vA;",
    "in vec4 vB;     // x: alpha",
    "out vec4 fragColor;",
    "uniform sampler2D uIn;",
    "uniform vec2 uMaxUV;",
    "uniform vec3 uInA;",
    "uniform vec3 uInB;",
    "uniform float uCam;",
    "uniform float uContrast;",
    "uniform int uMode;",
    "uniform float uDots;",
    "uniform vec2 uOut;",
    "uniform float uTime;",
    "uniform float uFlash;",
    "uniform float uBandSeed;",
    "float tone(float L) { return clamp((L - 0.5) * uContrast + 0.5, 0.0, 1.0); }",
    "void main()",
    "{",
    "\tfloat sd, tsd;",
    "\tmsdfSample(vAtlas, sd, tsd);",
    "\tfloat cov = clamp(sd + 0.5, 0.0, 1.0);",
    "\tif (uMode == 3)",
    "\t{",
    "\t\tfloat w = max(uOut.y * 0.006, 2.0);",
    "\t\tcov = clamp(w * 0.5 - abs(sd) + 0.5, 0.0, 1.0);",
    "\t}",
    "\tvec4 c = texture(uIn, vScreen * uMaxUV);",
    "\tvec3 rgb = unpremul(c).rgb;",
    "\tfloat L = tone(luma(rgb));",
    "\tvec3 col;",
    "\tif (uMode == 1) col = mix(uInB, rgb, uCam);",
    "\telse if (uMode == 3)",
    "\t{",
    "\t\tfloat R = 0.48 * msdfScreenRange(vAtlas);",
    "\t\tfloat glow = (1.0 - smoothstep(0.0, R, abs(sd))) * 0.6;",
    "\t\tcol = mix(uInA, uInB, 0.6 + 0.4 * L);",
    "\t\tcov = max(cov, glow);",
    "\t}",
    "\telse col = mix(uInB, mix(uInA, uInB, L), uCam);",
    "\t// LED dot-matrix bands inside the letters",
    "\tif (uDots > 0.001)",
    "\t{",
    "\t\tfloat pitch = max(uOut.y / 150.0, 3.0);",
    "\t\tvec2 g = gl_FragCoord.xy / pitch;",
    "\t\tfloat band = floor(gl_FragCoord.y / (pitch * 9.0));",
    "\t\tfloat on = step(0.55, hash12(vec2(band, uBandSeed)));",
    "\t\tvec2 f = fract(g) - 0.5;",
    "\t\tfloat dot_ = 1.0 - smoothstep(0.18, 0.3, length(f));",
    "\t\tcol = mix(col, col * 0.35 + vec3(0.75, 0.15, 0.2) * dot_ * 0.9, on * uDots);",
    "\t}",
    "\tcol = mix(col, vec3(1.0), uFlash);",
    "\tfloat a = cov * vB.x;",
    "\tfragColor = vec4(col * a, a);",
    "}",
};

const std::vector<std::string> ncMixLines = {
    "#version 410 core",
    "in vec2 vUV;",
    "out vec4 fragColor;",
    "uniform sampler2D uIn;",
    "uniform vec2 uMaxUV;",
    "void main() { fragColor = texture(uIn, vUV * uMaxUV); }",
};

// Ends every line with a newline, the last one included, so a source matches only if it ends in
// exactly one newline.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(ShaderSources, EveryLineIsExact)
{
    struct Source {
        const char* name;
        const char* text;
        // A pointer, so that the table refers to the lists above instead of copying them.
        const std::vector<std::string>* lines;
    };
    const Source sources[] = {{"nc_out", lettora::ncOutSource, &ncOutLines},
                              {"nc_text", lettora::ncTextSource, &ncTextLines},
                              {"nc_mix", lettora::ncMixSource, &ncMixLines}};
    for (const Source& source : sources) {
        // getline takes off only the \n, so a source with \r\n endings would differ on every line.
        std::istringstream actual(source.text);
        std::string line;
        for (size_t index = 0; index < source.lines->size(); ++index) {
            // A source that is too short ends the whole test here, since the lines after that
            // point have nothing to be compared with. Index counts from 0 and the message from 1.
            ASSERT_TRUE(std::getline(actual, line)) << source.name << " ends before line " << index + 1;
            // Does not stop at a difference, so one run lists every changed line.
            EXPECT_EQ(line, (*source.lines)[index]) << source.name << " line " << index + 1;
        }
        // The loop reads only as many lines as the list holds: a seventh line in nc_mix would go
        // unseen, as would a missing final newline. Comparing the whole text catches both.
        EXPECT_EQ(std::string(source.text), joined(*source.lines)) << source.name;
    }
}

} // namespace
