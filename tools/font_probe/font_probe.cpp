// lettora-font-probe: what this build makes of font files, as plain text
// lines. The same program is built natively (against Debian's libraries) and
// for Windows (against the static builds made from Debian's source
// packages); the tests require both builds to print the same text.
//
// Usage: lettora-font-probe FONT...
//   What FreeType and HarfBuzz read, so that both builds are seen to read
//   outlines, metrics and GPOS kerning alike:
//   versions freetype V harfbuzz V       the libraries' versions (first line)
//   face NAME FORMAT                     file name, FreeType's format name
//   units_per_em FT HB                   as FreeType and HarfBuzz read it
//   glyph_count FT HB
//   char C glyph FT HB advance FT HB contours N points N point_sum N
//   kerning TEXT nominal SUM shaped SUM  advances summed, without and with HarfBuzz's shaping
//   A file FreeType cannot open prints "error freetype CODE" in place of its
//   lines and the exit status is 1.
//
// Usage: lettora-font-probe --faces [--each-glyph] FONT...
//   Whole faces made as the effect makes one at run time, so that a face
//   made by the Windows module is seen to be the one the native module
//   makes, bit for bit (outlines, fields, packing, kerning and metrics alike):
//   face NAME built|refused|stopped        file name and how the build ended
//   name DISPLAY NAME                      family and style as the font names them
//   atlas WxH range R bytes N digest D     RGBA texels
//   glyphs N missing M digest D            glyph records, in table order
//   kerning N digest D                     kerning records
//   metrics ascender A descender D line_height L cap_height C   em, with the float's bits
//   glyph CP box L B R T digest D          with --each-glyph: one line per glyph, its texels
//   A refused font prints "error REASON" after its face line and the exit status is 1.
//
// Usage: lettora-font-probe --shape FONT NAME [FONT NAME]...
//   Names shaped as the effect shapes them, each with the font before it;
//   a NAME is its code points in hexadecimal, comma-separated (e.g.
//   645,62D,645,62F), so that no text passes through a code page:
//   name FONT NAME needs_shaping yes|no ltr|rtl run FIRST+COUNT ltr|rtl ... glyphs G=CLUSTER+ADVANCE@DX,DY ...
//     FONT is the file name; the glyphs stand left to right as drawn, in font
//     units; before each cluster after the first, "|" where letter spacing
//     may open and ":" where it may not.
//   A refused font prints "face NAME" and "error REASON" and the exit status is 1.
//
// No paths are printed, so that both builds print the same text.

#include "tools/font_probe/face_report.h"
#include "tools/font_probe/library_report.h"
#include "tools/font_probe/shape_report.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--shape") == 0)
        return fontprobe::printShapeReport(std::vector<std::string>(argv + 2, argv + argc)) ? 0 : 1;
    bool faces = false;
    bool eachGlyph = false;
    std::vector<std::string> fonts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--faces") == 0)
            faces = true;
        else if (std::strcmp(argv[i], "--each-glyph") == 0)
            eachGlyph = true;
        else
            fonts.push_back(argv[i]);
    }
    if (fonts.empty() || (eachGlyph && !faces)) {
        std::fprintf(stderr, "usage: lettora-font-probe FONT...\n"
                             "       lettora-font-probe --faces [--each-glyph] FONT...\n"
                             "       lettora-font-probe --shape FONT NAME [FONT NAME]...\n");
        return 2;
    }
    const bool allRead = faces ? fontprobe::printFaceReport(fonts, eachGlyph) : fontprobe::printLibraryReport(fonts);
    return allRead ? 0 : 1;
}
