// Which shading plan a renderer gets, what FXQOR_SHADING_PLAN may say, and
// the line that reports the choice. Renderer names are as drivers give them.
#include "effect/shading_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lettora::RendererNames;
using lettora::ShadingMode;
using lettora::ShadingSetting;

/// A context's renderer and the plan it gets when nothing is forced.
struct RendererCase {
    const char* renderer;   ///< GL_RENDERER
    const char* vendor;     ///< GL_VENDOR
    ShadingMode expected;   ///< the automatic choice
};

// The names show which part of the string decides. A layer such as zink, ANGLE or D3D12 does not
// settle it: zink over llvmpipe is trimmed, while zink over an NVIDIA card is whole. Upper case
// makes no difference, and neither does the vendor, as Microsoft Corporation appears with both
// plans. Empty and null names must be accepted and count as graphics hardware.
const RendererCase rendererCases[] = {
    {"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", ShadingMode::Trimmed},
    {"LLVMPIPE (LLVM 9.0, 128 bits)", "VMware, Inc.", ShadingMode::Trimmed},
    {"softpipe", "Mesa/X.org", ShadingMode::Trimmed},
    {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", "Mesa", ShadingMode::Trimmed},
    {"Google SwiftShader", "Google Inc.", ShadingMode::Trimmed},
    {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
     "Google Inc. (Google)", ShadingMode::Trimmed},
    {"D3D12 (Microsoft Basic Render Driver)", "Microsoft Corporation", ShadingMode::Trimmed},
    {"GDI Generic", "Microsoft Corporation", ShadingMode::Trimmed},
    {"zink Vulkan 1.3(NVIDIA GeForce RTX 3060 (NVIDIA_PROPRIETARY))", "Mesa", ShadingMode::Whole},
    {"NVIDIA GeForce RTX 4070/PCIe/SSE2", "NVIDIA Corporation", ShadingMode::Whole},
    {"AMD Radeon RX 6800 XT", "ATI Technologies Inc.", ShadingMode::Whole},
    {"Intel(R) UHD Graphics 630", "Intel", ShadingMode::Whole},
    {"Mesa Intel(R) Xe Graphics (TGL GT2)", "Intel", ShadingMode::Whole},
    {"D3D12 (NVIDIA GeForce GTX 1080)", "Microsoft Corporation", ShadingMode::Whole},
    {"Apple M1", "Apple", ShadingMode::Whole},
    {"", "", ShadingMode::Whole},
    {nullptr, nullptr, ShadingMode::Whole},
};

TEST(ShadingChoice, EachRendererGetsItsPlanAndAForcedSettingWins)
{
    for (const RendererCase& test : rendererCases) {
        const RendererNames names{test.renderer, test.vendor};
        // A std::string must not be built from a null pointer, and the last row has one.
        const std::string label = test.renderer != nullptr ? test.renderer : "(null)";
        // The yes-or-no answer and the automatic mode must agree for each renderer, because
        // callers may ask either function.
        EXPECT_EQ(lettora::isSoftwareRasteriser(names), test.expected == ShadingMode::Trimmed) << label;
        EXPECT_EQ(lettora::chooseShadingMode(names, ShadingSetting::Automatic), test.expected) << label;
        // A forced setting is tried against every row, so it has to win over both automatic
        // answers and over null names.
        EXPECT_EQ(lettora::chooseShadingMode(names, ShadingSetting::Trimmed), ShadingMode::Trimmed) << label;
        EXPECT_EQ(lettora::chooseShadingMode(names, ShadingSetting::Whole), ShadingMode::Whole) << label;
    }
}

/// FXQOR_SHADING_PLAN as written and what it means.
struct SettingCase {
    const char* text;          ///< the variable's value, null when unset
    ShadingSetting expected;   ///< what it asks for
};

// Case and surrounding white space are ignored, but the rest must be the full word: "trim" and
// "whole quads" both fall back to Automatic, just like an unset variable.
const SettingCase settingCases[] = {
    {nullptr, ShadingSetting::Automatic},
    {"", ShadingSetting::Automatic},
    {"trimmed", ShadingSetting::Trimmed},
    {"whole", ShadingSetting::Whole},
    {"TRIMMED", ShadingSetting::Trimmed},
    {"Whole", ShadingSetting::Whole},
    {"  whole\t\n", ShadingSetting::Whole},
    {"trim", ShadingSetting::Automatic},
    {"whole quads", ShadingSetting::Automatic},
    {"1", ShadingSetting::Automatic},
    {"auto", ShadingSetting::Automatic},
};

TEST(ShadingChoice, SettingReadsTwoWordsInAnyCaseAndIgnoresTheRest)
{
    // A null text is replaced in the message, as streaming a null char pointer is not allowed.
    for (const SettingCase& test : settingCases)
        EXPECT_EQ(lettora::parseShadingSetting(test.text), test.expected) << (test.text ? test.text : "(null)");
}

/// What the report line must hold for one choice.
struct LineCase {
    RendererNames names;     ///< the renderer
    ShadingSetting setting;  ///< FXQOR_SHADING_PLAN
    const char* contains;    ///< a piece the line holds
    const char* plan;        ///< the plan it names
};

// Covers both reasons a line can give in brackets, the renderer or the variable, and names that
// are missing or untidy. Each control character becomes one space: in the last case \r and \x01
// give two, and the space before the bracket makes the three that are expected.
const LineCase lineCases[] = {
    {{"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa"}, ShadingSetting::Automatic,
     "renderer: llvmpipe (LLVM 15.0.6, 256 bits) (vendor: Mesa)", "shading plan: trimmed (software rasteriser"},
    {{"NVIDIA GeForce RTX 4070/PCIe/SSE2", "NVIDIA Corporation"}, ShadingSetting::Automatic,
     "renderer: NVIDIA GeForce RTX 4070/PCIe/SSE2 (vendor: NVIDIA Corporation)", "shading plan: whole (graphics"},
    {{"llvmpipe", "Mesa"}, ShadingSetting::Whole, "renderer: llvmpipe", "shading plan: whole (set by FXQOR_SHADING_PLAN)"},
    {{"Radeon", "AMD"}, ShadingSetting::Trimmed, "renderer: Radeon", "shading plan: trimmed (set by FXQOR_SHADING_PLAN)"},
    {{nullptr, nullptr}, ShadingSetting::Automatic, "renderer: (none) (vendor: (none))", "shading plan: whole"},
    // A driver's name is not trusted to be one tidy line.
    {{"Odd\nDriver\r\x01", "Vendor\tX"}, ShadingSetting::Automatic, "renderer: Odd Driver   (vendor: Vendor X)",
     "shading plan: whole"},
};

TEST(ShadingChoice, ReportIsOneLineNamingTheRendererAndThePlan)
{
    for (const LineCase& test : lineCases) {
        // The mode comes from the real choice, while the setting is passed on as well because the
        // line names the reason along with the plan.
        const ShadingMode mode = lettora::chooseShadingMode(test.names, test.setting);
        const std::string line = lettora::describeShadingChoice(test.names, test.setting, mode);
        // Has to stop the test: for an empty line size() - 1 wraps round to npos, which is also
        // what find returns when there is no newline, so the check below would pass.
        ASSERT_FALSE(line.empty());
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(line.rfind("[QorFX] ", 0), 0u) << line;
        // The first newline being the last character means that there is exactly one and that it
        // ends the line.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        EXPECT_NE(line.find(test.contains), std::string::npos) << line;
        EXPECT_NE(line.find(test.plan), std::string::npos) << line;
    }
}

TEST(ShadingChoice, AnEndlessRendererNameIsCutShort)
{
    // Used for both names, so the limit below holds only if each of them is cut.
    const std::string endless(100000, 'x');
    const RendererNames names{endless.c_str(), endless.c_str()};
    const std::string line = lettora::describeShadingChoice(names, ShadingSetting::Automatic, ShadingMode::Whole);
    EXPECT_LT(line.size(), 500u);
    // The dots must come straight before the vendor, which shows that the cut falls inside the
    // name and the rest of the line still follows.
    EXPECT_NE(line.find("xxx... (vendor: xxx"), std::string::npos);
    EXPECT_NE(line.find("shading plan: whole"), std::string::npos);
}

} // namespace
