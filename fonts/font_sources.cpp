/*
 * Picks a face's compressed source font and inflates it into the caller's buffer, sized beforehand
 * from the recorded length.
 */
#include "fonts/font_sources.h"

#include <new>

namespace fonts {

const SourceFont& sourceFont(int index)
{
    return embeddedSourceFonts[index >= 0 && index < embeddedSourceFontCount ? index : 0];
}

InflateResult inflateSourceFont(int index, std::vector<unsigned char>& bytes)
{
    const SourceFont& font = sourceFont(index);
    try {
        bytes.resize(font.inflatedSize);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return InflateResult::outOfMemory;
    }
    const InflateResult result = inflateZlib(font.deflated, font.deflatedSize, bytes.data(), bytes.size());
    // A failed inflate may have written part of the output; clearing drops it but keeps the
    // capacity.
    if (result != InflateResult::inflated)
        bytes.clear();
    return result;
}

} // namespace fonts
