#pragma once
// Reading PNG and JPEG pictures and writing PNG files.

#include "host/image.h"

#include <string>

namespace host {

/// Decodes a PNG or JPEG file (any format stb_image reads) into RGBA; `error` says why it failed.
bool loadImageFile(const std::string& path, Image& image, std::string& error);

/// Writes a PNG file whole or not at all: into a temporary name first, renamed into place at the end.
bool writePngFile(const std::string& path, const Image& image, std::string& error);

} // namespace host
