#pragma once
// What a font file must keep to be opened at all: its size, and units per em
// in the range the TrueType format allows. The rest of the module reads the
// size limit before it reads a file (facegen.h brings it).

#include <cstddef>

namespace facegen {

/// Largest font file accepted, bytes.
constexpr std::size_t maxFontBytes = std::size_t(32) << 20;
/// Units per em accepted (the range the TrueType format allows).
constexpr int minUnitsPerEm = 16;
constexpr int maxUnitsPerEm = 16384;

} // namespace facegen
