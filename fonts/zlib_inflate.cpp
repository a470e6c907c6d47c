#include "fonts/zlib_inflate.h"

#include <libdeflate.h>

#include <memory>

namespace fonts {

namespace {

struct DecompressorRelease {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

} // namespace

InflateResult inflateZlib(const unsigned char* stream, std::size_t size, unsigned char* out,
                          std::size_t expectedSize)
{
    std::unique_ptr<libdeflate_decompressor, DecompressorRelease> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return InflateResult::outOfMemory;
    // With no place for the actual size, libdeflate insists on exactly `expectedSize` bytes:
    // a shorter stream and a longer one are both refused.
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor.get(), stream, size, out, expectedSize, nullptr);
    return result == LIBDEFLATE_SUCCESS ? InflateResult::inflated : InflateResult::corrupt;
}

} // namespace fonts
