#pragma once
// Names shaped as the effect shapes them (facegen's NameShaper: FriBidi's
// runs, HarfBuzz's glyphs), one line each, so that the Windows build is seen
// to shape what the native one shapes.

#include <string>
#include <vector>

namespace fontprobe {

/// Takes the arguments as pairs of a font file and a name (its code points in
/// hexadecimal, comma-separated), shapes each name with its font and prints
/// its line; false when a font cannot be opened, a name is not hexadecimal
/// code points or a font has no name.
bool printShapeReport(const std::vector<std::string>& fontsAndNames);

} // namespace fontprobe
