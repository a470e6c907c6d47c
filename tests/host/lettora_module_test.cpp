// The real effect module through the headless host: identity and the 29
// controls as a host reads them, and a strict render with option labels.

#include "ffgl/ffgl_abi.h"
#include "host/plugin_host.h"
#include "run_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool moduleBuilt()
{
    return !std::string(LETTORA_MODULE_PATH).empty() && fs::exists(LETTORA_MODULE_PATH);
}

/// One control as the host must see it.
struct ControlRow {
    const char* name;    ///< host name
    uint32_t type;       ///< FFGL type
    float defaultValue;  ///< default (0 for text)
    float min;           ///< range low
    float max;           ///< range high
    const char* group;   ///< group
    size_t labels;       ///< option labels
};

constexpr uint32_t text = ffgl::FF_TYPE_TEXT;
constexpr uint32_t option = ffgl::FF_TYPE_OPTION;
constexpr uint32_t standard = ffgl::FF_TYPE_STANDARD;
constexpr uint32_t red = ffgl::FF_TYPE_RED;
constexpr uint32_t green = ffgl::FF_TYPE_GREEN;
constexpr uint32_t blue = ffgl::FF_TYPE_BLUE;

const ControlRow controls[] = {
    {"Names", text, 0, 0, 1, "Names", 0},
    {"Change", option, 0, 0, 4, "Names", 5},
    {"Name Time", standard, 1.5f, 0.2f, 10.0f, "Names", 0},
    {"Next Name", ffgl::FF_TYPE_EVENT, 0, 0, 1, "Names", 0},
    {"Order", option, 0, 0, 1, "Names", 2},
    {"Uppercase", ffgl::FF_TYPE_BOOLEAN, 1, 0, 1, "Names", 0},
    {"Transition", option, 1, 0, 4, "Names", 5},
    {"Look", option, 0, 0, 9, "Look", 10},
    {"Font", option, 0, 0, 11, "Look", 12},
    {"Fit", option, 0, 0, 2, "Look", 3},
    {"Margin", standard, 0.03f, 0.0f, 0.3f, "Look", 0},
    {"Letter Spacing", standard, 0.02f, -0.1f, 0.4f, "Look", 0},
    {"Camera Inside", standard, 1.0f, 0, 1, "Look", 0},
    {"Camera Outside", standard, 0.35f, 0, 1, "Look", 0},
    {"Contrast", standard, 1.25f, 0.3f, 3.0f, "Look", 0},
    {"LED Dots", standard, 0.5f, 0, 1, "Look", 0},
    {"Inside Dark", red, 0.0f, 0, 1, "Custom Colors", 0},
    {"Inside Dark_green", green, 0.0f, 0, 1, "Custom Colors", 0},
    {"Inside Dark_blue", blue, 0.05f, 0, 1, "Custom Colors", 0},
    {"Inside Light", red, 1.0f, 0, 1, "Custom Colors", 0},
    {"Inside Light_green", green, 1.0f, 0, 1, "Custom Colors", 0},
    {"Inside Light_blue", blue, 1.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark", red, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark_green", green, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Dark_blue", blue, 0.0f, 0, 1, "Custom Colors", 0},
    {"Outside Light", red, 0.9f, 0, 1, "Custom Colors", 0},
    {"Outside Light_green", green, 0.1f, 0, 1, "Custom Colors", 0},
    {"Outside Light_blue", blue, 0.12f, 0, 1, "Custom Colors", 0},
    {"Mix", standard, 1.0f, 0, 1, "Output", 0},
};

TEST(LettoraModule, HostReadsIdentityAndTheControlTable)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    host::PluginHost plugin;
    std::string error;
    ASSERT_TRUE(plugin.load(LETTORA_MODULE_PATH, error)) << error;
    const host::PluginMetadata metadata = plugin.metadata();
    plugin.unload();

    EXPECT_EQ(metadata.identity.uniqueId, "Q7LT");
    EXPECT_EQ(metadata.identity.name, "Qor FX Lettora");
    EXPECT_EQ(metadata.identity.apiMajor * 10 + metadata.identity.apiMinor, 21u);
    EXPECT_EQ(metadata.identity.pluginType, ffgl::FF_EFFECT);
    EXPECT_EQ(metadata.identity.versionMajor * 10 + metadata.identity.versionMinor, 10u);
    EXPECT_TRUE(metadata.capabilities.setTime);
    EXPECT_EQ(metadata.capabilities.minInputs, 1u);
    EXPECT_EQ(metadata.capabilities.maxInputs, 1u);

    ASSERT_EQ(metadata.parameters.size(), std::size(controls));
    for (size_t i = 0; i < std::size(controls); ++i) {
        const ControlRow& row = controls[i];
        const host::ParameterInfo& parameter = metadata.parameters[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parameter.name, row.name);
        EXPECT_EQ(parameter.type, row.type);
        EXPECT_EQ(parameter.group, row.group);
        EXPECT_EQ(parameter.elements.size(), row.labels);
        if (row.type == text)
            continue;
        EXPECT_FLOAT_EQ(parameter.defaultValue, row.defaultValue);
        EXPECT_FLOAT_EQ(parameter.min, row.min);
        EXPECT_FLOAT_EQ(parameter.max, row.max);
        for (size_t element = 0; element < parameter.elements.size(); ++element)
            EXPECT_FLOAT_EQ(parameter.elements[element].value, static_cast<float>(element));
    }
    EXPECT_EQ(metadata.parameters[0].defaultText, "ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA");
    EXPECT_EQ(metadata.parameters[7].elements[4].name, "Neon Outline");
    EXPECT_EQ(metadata.parameters[1].elements[4].name, "Manual (Next Name)");
}

TEST(LettoraModule, ToolFindsTheModuleBesideItAndRendersStrictlyClean)
{
    if (!moduleBuilt())
        GTEST_SKIP() << "the VJQorFX_Lettora module is not built";
    if (fs::path(LETTORA_RENDER_PATH).parent_path() != fs::path(LETTORA_MODULE_PATH).parent_path())
        GTEST_SKIP() << "the module is not built next to lettora-render";
    const fs::path output = fs::path(HOST_TEST_WORK_DIR) / "lettora-module-render.png";
    fs::remove(output);
    const hosttest::ProcessResult result =
        hosttest::runProcess({LETTORA_RENDER_PATH, "--size", "96x54", "--frames", "3", "--set", "Look=Neon Outline",
                              "--set", "Font=bebas neue", "--set", "Names=Ana Bo", "--output", output.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("3 frames of Qor FX Lettora at 96x54"), std::string::npos) << result.out;
    EXPECT_TRUE(fs::exists(output));
    fs::remove(output);
}

} // namespace
