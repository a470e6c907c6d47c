/*
 * Moves pictures between disk and RGBA memory through stb. Loading fills the caller's image only
 * after decoding has succeeded, so a failure leaves it untouched. Saving encodes to a temporary
 * neighbour and then renames it, so readers of the final path do not meet a half-written picture.
 */
#include "host/image_files.h"

// stb's implementations stay private to this file (static functions), so a
// program may also link another library that carries its own copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace host {

namespace {

int currentProcessId()
{
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

bool loadImageFile(const std::string& path, Image& image, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read input image " + path + ": no such file or not readable";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA; channels receives the file's own count
    // and is not used further.
    stbi_uc* pixels = stbi_load_from_file(file, &width, &height, &channels, 4);
    std::fclose(file);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error = "cannot decode input image " + path + ": " + (reason ? reason : "unknown format");
        return false;
    }
    image.width = width;
    image.height = height;
    // A 2 by 3 picture copies 2 * 3 * 4 = 24 bytes; widening to size_t first keeps large products
    // from overflowing int.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool writePngFile(const std::string& path, const Image& image, std::string& error)
{
    // The process id keeps two processes writing the same path apart, and staying in the same
    // directory keeps the rename within one file system.
    const std::string temporary = path + ".part" + std::to_string(currentProcessId());
    if (!stbi_write_png(temporary.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    std::error_code code;
    // The error_code overload reports failure without throwing, so the temporary can still be
    // removed.
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::remove(temporary.c_str());
        error = "cannot write " + path + ": " + code.message();
        return false;
    }
    return true;
}

} // namespace host
