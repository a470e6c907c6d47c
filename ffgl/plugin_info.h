#pragma once
// The identity a module registers once, when it is loaded.

#include "ffgl/ffgl_abi.h"
#include "ffgl/ffgl_plugin.h"

namespace ffgl {

/// Creates one plug-in object; returns FF_SUCCESS and the object, or FF_FAIL.
using PluginFactory = FFResult (*)(CFFGLPlugin** instance);

/// The picture a host shows for the plug-in in its effect browser; none when pixels is null.
struct PluginThumbnail {
    uint32_t width = 0;                 ///< pixels per row
    uint32_t height = 0;                ///< rows
    const uint32_t* pixels = nullptr;   ///< 0xRRGGBBAA values in the machine's byte order, top row first
};

/// Registers the module's identity and factory with the host interface for the life of the process.
class CFFGLPluginInfo {
public:
    CFFGLPluginInfo(PluginFactory factory, const char* uniqueId, const char* name, uint32_t apiMajor,
                    uint32_t apiMinor, uint32_t pluginMajor, uint32_t pluginMinor, uint32_t pluginType,
                    const char* description, const char* about, PluginThumbnail thumbnail = PluginThumbnail());

    /// The factory of the registered plug-in.
    PluginFactory factory() const { return createInstance; }
    /// Record answered to FF_GET_INFO.
    PluginInfoStruct* info() { return &identity; }
    /// Record answered to FF_GET_EXTENDED_INFO.
    PluginExtendedInfoStruct* extendedInfo() { return &extended; }
    /// Picture answered to FF_GET_THUMBNAIL.
    const PluginThumbnail& thumbnail() const { return picture; }

private:
    PluginFactory createInstance;        ///< makes one plug-in object
    PluginInfoStruct identity;           ///< ID, name, API version, type
    PluginExtendedInfoStruct extended;   ///< version, description, about
    PluginThumbnail picture;             ///< browser thumbnail, none when its pixels are null
};

/// The registered plug-in information, or null when the module registered none.
CFFGLPluginInfo* registeredPluginInfo();

} // namespace ffgl
