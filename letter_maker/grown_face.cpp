/*
 * Finds a name's shaped layout, telling an unshaped name from an unfinished one.
 */
#include "letter_maker/grown_face.h"

namespace lettermaker {

const ShapedLayout* shapedLayoutOf(const GrownFace* face, const std::u32string& name, bool& shapes)
{
    shapes = false;
    if (face == nullptr)
        return nullptr;
    const auto found = face->shaped.find(name);
    if (found == face->shaped.end())
        return nullptr;
    shapes = true;
    // Borrowed pointer, so the caller must hold the face while using it.
    return found->second.get();
}

} // namespace lettermaker
