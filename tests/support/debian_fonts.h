#pragma once
// Font files from Debian packages (scripts/install-deps.sh installs them),
// one of each outline kind, that tests read with FreeType and HarfBuzz.

#include <string>
#include <vector>

namespace testfonts {

/// One installed font file and what is known about it.
struct DebianFont {
    std::string path;     ///< where the package installs it
    std::string format;   ///< FreeType's name for its outline format
    bool kernsAVATo;      ///< whether its GPOS table kerns pairs of "AVATo"
};

/// Quadratic TrueType outlines, cubic CFF outlines, and a variable font (its default instance).
inline const std::vector<DebianFont>& debianFonts()
{
    static const std::vector<DebianFont> fonts = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "TrueType", true},
        {"/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "CFF", false},
        {"/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf", "TrueType", true},
    };
    return fonts;
}

} // namespace testfonts
