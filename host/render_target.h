#pragma once
// The host's own output framebuffer: an RGBA8 colour texture the plug-in
// draws into, read back as a picture.

#include "host/image.h"

#include <cstdint>
#include <string>

namespace host {

/// Framebuffer object with one RGBA8 colour texture; GL names 0 mean none.
struct RenderTarget {
    uint32_t framebuffer = 0;   ///< framebuffer object handed to the plug-in as HostFBO
    uint32_t texture = 0;       ///< its colour attachment
    int width = 0;              ///< pixels
    int height = 0;             ///< pixels

    /// Creates the framebuffer (context current); leaves the default state bound except the framebuffer.
    bool create(int width, int height, std::string& error);
    /// Deletes the GL objects (context current).
    void release();
    /// Reads the colour attachment into `image`, first row at the top.
    void read(Image& image) const;
};

} // namespace host
