/*
 * Registers a small effect with the FFGL layer through a static object, whose construction passes
 * on the factory, the identity and the thumbnail. The factory creates the effect, and the effect's
 * constructor declares its controls before it closes the list.
 */
#include "tests/ffgl/layer_test_plugin.h"

#include "ffgl/plugin_info.h"

#include <new>

namespace layertest {

const uint32_t thumbnailPixels[thumbnailWidth * thumbnailHeight] = {
    0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu,   // top row: red, green, blue, white
    0x00000080u, 0x11223344u, 0x55667788u, 0x99AABBCCu,   // bottom row
};

LayerTestPlugin::LayerTestPlugin()
{
    // The order of declarations must match the Control enum; Tint takes three indices, 5 to 7.
    declareFloat("Speed", 1.5f, 0.2f, 10.0f, "Motion");
    declareOption("Shape", {"A", "B", "C", "D", "E"}, 1, "Motion");
    declareBool("Enabled", true, nullptr);
    declareEvent("Trigger", "Motion");
    declareText("Caption", "hello", "Words");
    declareColor("Tint", 0.1f, 0.2f, 0.3f, "Colours");
    declareFile("Playlist", playlistExtensions, "Words");
    // Shape starts at 1, so Speed is hidden until Shape becomes 2.
    showOnlyWhile({Shape, 2, Speed, 1});
    finishParameters();
}

namespace {

ffgl::FFResult createLayerTestPlugin(ffgl::CFFGLPlugin** instance)
{
    *instance = new (std::nothrow) LayerTestPlugin();
    return *instance != nullptr ? ffgl::FF_SUCCESS : ffgl::FF_FAIL;
}

ffgl::CFFGLPluginInfo registration(createLayerTestPlugin, uniqueId, pluginName, 2, 1, 3, 7, ffgl::FF_EFFECT,
                                   description, about,
                                   ffgl::PluginThumbnail{thumbnailWidth, thumbnailHeight, thumbnailPixels});

} // namespace

} // namespace layertest
