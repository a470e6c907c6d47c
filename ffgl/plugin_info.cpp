/*
 * Fills the two records a host asks for and publishes the object holding them through one
 * file-local pointer. The constructor stores its own address, so the object must outlive every use
 * of registeredPluginInfo(), and a second one constructed would replace the first.
 */
#include "ffgl/plugin_info.h"

#include <cstring>

namespace ffgl {

namespace {

// Set to null before any constructor of a static object runs, so a registration made during
// loading is not overwritten.
CFFGLPluginInfo* registered = nullptr;

// Copies up to `size` characters, zero-padding a shorter text; no terminator is required.
void copyPadded(char* target, size_t size, const char* text)
{
    std::memset(target, 0, size);
    // With size 4, "AB" becomes A, B, 0, 0 and "ABCDE" becomes A, B, C, D with no zero after it.
    if (text != nullptr)
        std::memcpy(target, text, strnlen(text, size));
}

} // namespace

CFFGLPluginInfo::CFFGLPluginInfo(PluginFactory factory, const char* uniqueId, const char* name,
                                 uint32_t apiMajor, uint32_t apiMinor, uint32_t pluginMajor,
                                 uint32_t pluginMinor, uint32_t pluginType, const char* description,
                                 const char* about, PluginThumbnail thumbnail)
    : createInstance(factory), picture(thumbnail)
{
    identity.APIMajorVersion = apiMajor;
    identity.APIMinorVersion = apiMinor;
    copyPadded(identity.PluginUniqueID, sizeof identity.PluginUniqueID, uniqueId);
    copyPadded(identity.PluginName, sizeof identity.PluginName, name);
    identity.PluginType = pluginType;
    extended.PluginMajorVersion = pluginMajor;
    extended.PluginMinorVersion = pluginMinor;
    extended.Description = description;
    extended.About = about;
    extended.FreeFrameExtendedDataSize = 0;
    extended.FreeFrameExtendedDataBlock = nullptr;
    registered = this;
}

CFFGLPluginInfo* registeredPluginInfo()
{
    return registered;
}

} // namespace ffgl
