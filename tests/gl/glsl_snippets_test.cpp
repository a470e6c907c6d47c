// The GLSL texts are part of the module's contract with its shaders: every
// line is checked against an independent transcription, entry by entry.
#include "gl/glsl_snippets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entries of the common snippet, in order; the snippet is a line feed, then
// each entry followed by a line feed.
const char* const commonEntries[] = {
    "// ---- Qor FX common GLSL ----",
    "const float PI = 3.14159265359;",
    "float hash11(float p) { p = fract(p * 0.1031); p *= p + 33.33; p *= p + p; return fract(p); }",
    "float hash12(vec2 p) { vec3 p3 = fract(vec3(p.xyx) * 0.1031); p3 += dot(p3, p3.yzx + 33.33); return fract((p3.x + p3.y) * p3.z); }",
    "vec2 hash22(vec2 p) { vec3 p3 = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973)); p3 += dot(p3, p3.yzx + 33.33); return fract((p3.xx + p3.yz) * p3.zy); }",
    "vec3 hash32(vec2 p) { vec3 p3 = fract(vec3(p.xyx) * vec3(0.1031, 0.1030, 0.0973)); p3 += dot(p3, p3.yxz + 33.33); return fract((p3.xxy + p3.yzz) * p3.zyx); }",
    "float hash13(vec3 p3) { p3 = fract(p3 * 0.1031); p3 += dot(p3, p3.zyx + 31.32); return fract((p3.x + p3.y) * p3.z); }",
    "float vnoise(vec2 p)\n{\n\tvec2 i = floor(p), f = fract(p);\n\tvec2 u = f * f * (3.0 - 2.0 * f);\n\treturn mix(mix(hash12(i), hash12(i + vec2(1, 0)), u.x), mix(hash12(i + vec2(0, 1)), hash12(i + vec2(1, 1)), u.x), u.y);\n}",
    "float vnoise3(vec3 p)\n{\n\tvec3 i = floor(p), f = fract(p);\n\tvec3 u = f * f * (3.0 - 2.0 * f);\n\tfloat a = mix(mix(hash13(i), hash13(i + vec3(1, 0, 0)), u.x), mix(hash13(i + vec3(0, 1, 0)), hash13(i + vec3(1, 1, 0)), u.x), u.y);\n\tfloat b = mix(mix(hash13(i + vec3(0, 0, 1)), hash13(i + vec3(1, 0, 1)), u.x), mix(hash13(i + vec3(0, 1, 1)), hash13(i + vec3(1, 1, 1)), u.x), u.y);\n\treturn mix(a, b, u.z);\n}",
    "// gradient noise in [-1,1]",
    "float gnoise(vec2 p)\n{\n\tvec2 i = floor(p), f = fract(p);\n\tvec2 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);\n\tvec2 ga = hash22(i) * 2.0 - 1.0, gb = hash22(i + vec2(1, 0)) * 2.0 - 1.0;\n\tvec2 gc = hash22(i + vec2(0, 1)) * 2.0 - 1.0, gd = hash22(i + vec2(1, 1)) * 2.0 - 1.0;\n\tfloat a = dot(ga, f), b = dot(gb, f - vec2(1, 0)), c = dot(gc, f - vec2(0, 1)), d = dot(gd, f - vec2(1, 1));\n\treturn 1.4 * mix(mix(a, b, u.x), mix(c, d, u.x), u.y);\n}",
    "float fbm(vec2 p, int oct)\n{\n\tfloat s = 0.0, a = 0.5;\n\tfor (int i = 0; i < 8; i++) { if (i >= oct) break; s += a * gnoise(p); p = p * 2.03 + vec2(17.1, 9.2); a *= 0.5; }\n\treturn s;\n}",
    "float fbm3(vec3 p, int oct)\n{\n\tfloat s = 0.0, a = 0.5;\n\tfor (int i = 0; i < 8; i++) { if (i >= oct) break; s += a * (vnoise3(p) * 2.0 - 1.0); p = p * 2.02 + vec3(11.3, 5.7, 3.1); a *= 0.5; }\n\treturn s;\n}",
    "vec2 curl2(vec2 p, float t)\n{\n\tconst float e = 0.05;\n\tfloat n1 = fbm(p + vec2(0, e) + t, 3), n2 = fbm(p - vec2(0, e) + t, 3);\n\tfloat n3 = fbm(p + vec2(e, 0) + t, 3), n4 = fbm(p - vec2(e, 0) + t, 3);\n\treturn vec2(n1 - n2, -(n3 - n4)) / (2.0 * e);\n}",
    "float luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }",
    "vec3 rgb2hsv(vec3 c)\n{\n\tvec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n\tvec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));\n\tvec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));\n\tfloat d = q.x - min(q.w, q.y);\n\treturn vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);\n}",
    "vec3 hsv2rgb(vec3 c)\n{\n\tvec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);\n\treturn c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);\n}",
    "vec4 unpremul(vec4 c) { return c.a > 1e-5 ? vec4(c.rgb / c.a, c.a) : vec4(0.0); }",
    "vec4 premul(vec4 c) { return vec4(clamp(c.rgb, 0.0, 1.0) * clamp(c.a, 0.0, 1.0), clamp(c.a, 0.0, 1.0)); }",
    "// premultiplied a over b",
    "vec4 over(vec4 a, vec4 b) { return a + b * (1.0 - a.a); }",
    "float median3(vec3 v) { return max(min(v.r, v.g), min(max(v.r, v.g), v.b)); }",
    "vec3 screenBlend(vec3 a, vec3 b) { return 1.0 - (1.0 - a) * (1.0 - b); }",
    "// Subject matte. mode: 0 input alpha (keyed source), 1 bright subject (luma key), 2 dark subject,",
    "// 3 green screen, 4 blue screen, 5 whole picture",
    "float matteOf(vec4 pm, int mode, float thr, float soft)\n{\n\tvec4 c = unpremul(pm);\n\tfloat m = 1.0;\n\tif (mode == 1) m = smoothstep(thr - soft, thr + soft + 1e-4, luma(c.rgb));\n\telse if (mode == 2) m = 1.0 - smoothstep(thr - soft, thr + soft + 1e-4, luma(c.rgb));\n\telse if (mode == 3) m = 1.0 - smoothstep(thr, thr + soft + 1e-4, c.g - max(c.r, c.b));\n\telse if (mode == 4) m = 1.0 - smoothstep(thr, thr + soft + 1e-4, c.b - max(c.r, c.g));\n\treturn (mode == 5) ? 1.0 : m * c.a;\n}",
    "// colour of a keyed pixel with green / blue spill removed",
    "vec3 despill(vec3 c, int mode)\n{\n\tif (mode == 3) c.g = min(c.g, max(c.r, c.b));\n\telse if (mode == 4) c.b = min(c.b, max(c.r, c.g));\n\treturn c;\n}",
    "// ---- end common ----",
};

// Entries of the MSDF snippet, same layout.
const char* const msdfEntries[] = {
    "uniform sampler2D uAtlas;",
    "uniform vec2 uAtlasSize;",
    "uniform float uPxRange;",
    "float msdfScreenRange(vec2 uv)\n{\n\tvec2 unitRange = vec2(uPxRange) / uAtlasSize;\n\tvec2 screenTexSize = vec2(1.0) / max(fwidth(uv), vec2(1e-7));\n\treturn max(0.5 * dot(unitRange, screenTexSize), 1.0);\n}",
    "// signed distance in screen pixels (positive inside); trueDist from alpha channel",
    "void msdfSample(vec2 uv, out float sdPx, out float trueSdPx)\n{\n\tvec4 s = texture(uAtlas, uv);\n\tfloat spr = msdfScreenRange(uv);\n\tsdPx = (median3(s.rgb) - 0.5) * spr;\n\ttrueSdPx = (s.a - 0.5) * spr;\n}",
    "float msdfCoverage(vec2 uv, float bias)\n{\n\tfloat sd, tsd;\n\tmsdfSample(uv, sd, tsd);\n\treturn clamp(sd + bias + 0.5, 0.0, 1.0);\n}",
};

// Builds the expected text for the two entry tables. Entries "a" and "b" give "\na\nb\n", and a
// count of zero still gives "\n". Line feeds inside an entry, as in the multi-line functions, are
// copied unchanged, so the number of text lines is larger than the number of entries.
std::string joinEntries(const char* const* entries, size_t count)
{
    std::string text = "\n";
    for (size_t i = 0; i < count; ++i) {
        text += entries[i];
        text += '\n';
    }
    return text;
}

// Compares line by line first, so a stray edit is reported with its line.
void expectSameLines(const std::string& expected, const std::string& actual)
{
    size_t e = 0, a = 0, line = 1;
    // The loop ends as soon as either text is used up. A text that is merely the beginning of the
    // other one gets through it without a failure and is left to the comparison after the loop.
    while (e < expected.size() && a < actual.size()) {
        const size_t eEnd = expected.find('\n', e);
        const size_t aEnd = actual.find('\n', a);
        // If no line feed remains, the end is npos. npos - e is then still at least as long as the
        // rest of the text, and substr cuts the length at the end of the string.
        const std::string eLine = expected.substr(e, eEnd - e);
        const std::string aLine = actual.substr(a, aEnd - a);
        // A failed ASSERT returns from this helper, not from the calling test. It also skips the
        // whole-text comparison below, so one differing line does not print both texts in full.
        ASSERT_EQ(eLine, aLine) << "line " << line;
        // Leaving here is required: npos + 1 wraps to 0, so comparing "x" with "x" would start
        // over at offset 0 without end.
        if (eEnd == std::string::npos || aEnd == std::string::npos)
            break;
        // Steps over the line feed. For "\na\n" the offset goes 0, 1, 3, and 3 is the size, which
        // ends the loop.
        e = eEnd + 1;
        a = aEnd + 1;
        ++line;
    }
    // Catches differences the loop cannot see. "a\n" and "a" agree line by line but differ in the
    // final line feed, and surplus lines at the end of one text also show up here.
    EXPECT_EQ(expected, actual);
}

TEST(GlslSnippets, CommonSnippetIsExact)
{
    // The sizeof division counts the entries only because commonEntries is a real array here.
    // Inside joinEntries the same table is a plain pointer, which is why the count is passed
    // along.
    expectSameLines(joinEntries(commonEntries, sizeof commonEntries / sizeof commonEntries[0]),
                    gl::commonGlslSnippet);
}

TEST(GlslSnippets, MsdfSnippetIsExact)
{
    // This checks the text alone. The snippet calls median3, which is defined in the common
    // snippet, so it does not compile without that one ahead of it.
    expectSameLines(joinEntries(msdfEntries, sizeof msdfEntries / sizeof msdfEntries[0]), gl::msdfGlslSnippet);
}

TEST(GlslSnippets, FullScreenVertexShaderIsExact)
{
    // The shader needs no vertex buffer. gl_VertexID 0, 1, 2 gives p = (0,0), (2,0), (0,2) and so
    // the positions (-1,-1), (3,-1), (-1,3): one triangle that covers the whole clip square, with
    // vUV running from 0 to 1 across the visible part.
    const char* const lines[] = {
        "#version 410 core",
        "out vec2 vUV;",
        "void main()",
        "{",
        "\tvec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));",
        "\tvUV = p;",
        "\tgl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);",
        "}",
    };
    // joinEntries does not fit here, because this text starts directly with #version and has no
    // leading line feed. Every line, the closing brace included, must end in one.
    std::string expected;
    for (const char* line : lines)
        expected += std::string(line) + "\n";
    expectSameLines(expected, gl::fullScreenVertexShader);
}

} // namespace
