#pragma once
// Font files from Debian packages (scripts/install-deps.sh installs them)
// that tests read with FreeType and HarfBuzz: one of each outline kind, and
// fonts for names in scripts beyond Latin.

#include <string>
#include <vector>

namespace testfonts {

/// One installed font file and what is known about it.
struct DebianFont {
    std::string path;     ///< where the package installs it
    std::string format;   ///< FreeType's name for its outline format
    bool kernsAVATo;      ///< whether its GPOS table kerns pairs of "AVATo"
};

/// DejaVu Sans (fonts-dejavu-core): Latin, Greek and Cyrillic with Hebrew and Arabic.
inline const std::string dejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Quadratic TrueType outlines, cubic CFF outlines, and a variable font (its default instance).
inline const std::vector<DebianFont>& debianFonts()
{
    static const std::vector<DebianFont> fonts = {
        {dejaVuSansPath, "TrueType", true},
        {"/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "CFF", false},
        {"/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf", "TrueType", true},
    };
    return fonts;
}

/// Where fonts-noto-core installs its fonts: Noto Sans Arabic, Hebrew, Devanagari, Thai and the rest.
inline std::string notoFont(const std::string& file)
{
    return "/usr/share/fonts/truetype/noto/" + file;
}

/// Droid Sans Fallback (fonts-droid-fallback): Chinese and Japanese, no Hangul syllables.
inline const std::string droidSansFallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

} // namespace testfonts
