#pragma once
// Fonts whose character map has two characters the wrong way round, as some
// shipped fonts do (one font's À draws its Ä): the rest of the font is left
// byte for byte, only the character map is replaced.

#include <vector>

namespace facegen_test {

/// The font in `bytes` with the glyphs of characters `a` and `b` swapped in
/// a new character map (one format-12 subtable); empty when either is missing.
std::vector<unsigned char> withSwappedCharacters(const std::vector<unsigned char>& bytes, char32_t a, char32_t b);

} // namespace facegen_test
