#pragma once
// Fonts changed in one table, the rest left byte for byte: a character map
// with two characters the wrong way round, as some shipped fonts have (one
// font's À draws its Ä), or other units per em, as a fuzzer made of one
// (every glyph as many times larger to the em).

#include <cstdint>
#include <vector>

namespace facegen_test {

/// The font in `bytes` with the glyphs of characters `a` and `b` swapped in
/// a new character map (one format-12 subtable); empty when either is missing.
std::vector<unsigned char> withSwappedCharacters(const std::vector<unsigned char>& bytes, char32_t a, char32_t b);

/// The font in `bytes` with `units` per em in its head table; empty when it has none.
std::vector<unsigned char> withUnitsPerEm(const std::vector<unsigned char>& bytes, std::uint16_t units);

} // namespace facegen_test
