// The module's identity, registered with the FFGL layer when the module loads.
#include "effect/lettora.h"
#include "effect/thumbnail.h"
#include "ffgl/plugin_info.h"

#include <new>

namespace {

// A macro, not a constant, because the strings below join it to their neighbours by literal
// concatenation.
#define LETTORA_MAKER_WEB_ADDRESS "https://qorvj.com"

// Passed to pluginInfo as the factory; nothrow makes a failed allocation a null instance and
// FF_FAIL instead of an exception crossing into the caller.
ffgl::FFResult createLettora(ffgl::CFFGLPlugin** instance)
{
    *instance = new (std::nothrow) lettora::Lettora();
    return *instance != nullptr ? ffgl::FF_SUCCESS : ffgl::FF_FAIL;
}

// Nothing here uses this object by name: constructing it is what matters.
ffgl::CFFGLPluginInfo pluginInfo(
    createLettora, "Q7LT", "Qor FX Lettora", 2, 1, 1, 0, ffgl::FF_EFFECT,
    "Giant names filling the LED wall with the live camera inside the letters: 10 looks, 12 fonts, beat sync. "
    LETTORA_MAKER_WEB_ADDRESS,
    "QorVJ - Qor FX - " LETTORA_MAKER_WEB_ADDRESS,
    ffgl::PluginThumbnail{lettora::thumbnailWidth, lettora::thumbnailHeight, lettora_thumbnail_pixels});

} // namespace
