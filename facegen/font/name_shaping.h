#pragma once
// Shaping a whole name as its readers read it. Unicode's bidirectional
// algorithm (FriBidi) gives the name's direction and splits it into runs of
// one direction; each run of one script is shaped by HarfBuzz with that
// script and direction and HarfBuzz's default features (ligatures, joining
// forms, conjuncts, mark positioning, kerning); the runs are put in the
// order they are drawn. "Dana דנה" reads left to right with its Hebrew run
// right to left; "محمد 2024" reads right to left with its number left to
// right. Positions are in font units.
//
// Shaping runs when the names arrive, off the host's thread, never per
// frame. A NameShaper keeps its scratch between names, so a warm one
// allocates nothing but what the result's vectors need to grow; FriBidi
// itself allocates (its run lists, freed before it returns) while it resolves
// the levels of a name that holds right-to-left characters or direction
// controls. A name without any runs left to right by the algorithm's rules,
// so FriBidi is only asked for its characters' classes. Allocation failures
// throw std::bad_alloc.

#include "facegen/font/opened_font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace facegen {

/// One glyph of a shaped name, font units.
struct NameGlyph {
    uint32_t glyph = 0;          ///< glyph index in the font
    int32_t xAdvance = 0;        ///< pen advance after it
    int32_t xOffset = 0;         ///< horizontal shift from the pen
    int32_t yOffset = 0;         ///< vertical shift from the baseline
    uint32_t cluster = 0;        ///< index in the name of the first character of its cluster
    bool startsCluster = false;  ///< the leftmost glyph of its cluster (a letter with its marks, a conjunct)
};

/// Glyphs of the name shaped together: one direction, one script.
struct NameRun {
    uint32_t firstGlyph = 0;      ///< index of its leftmost glyph in ShapedName::glyphs
    uint32_t glyphCount = 0;      ///< its glyphs
    uint32_t firstCharacter = 0;  ///< index in the name of its first character
    uint32_t characterCount = 0;  ///< its characters
    bool rightToLeft = false;     ///< read right to left (its glyphs still stand left to right)
};

/// A name laid out on one line.
struct ShapedName {
    std::vector<NameGlyph> glyphs;  ///< left to right, as drawn
    std::vector<NameRun> runs;      ///< left to right, as drawn
    bool rightToLeft = false;       ///< the name as a whole reads right to left
};

/// Shapes names with one font, keeping its scratch between names. One
/// thread at a time, like the font.
class NameShaper {
public:
    /// Lays out `name` (UTF-32) with `font` into `shaped` (its vectors are
    /// reused). An empty name gives no glyphs.
    void shape(OpenedFont& font, const std::u32string& name, ShapedName& shaped);

private:
    /// A run of the name in logical order, before it is shaped.
    struct LogicalRun {
        uint32_t firstCharacter;  ///< index in the name of its first character
        uint32_t characterCount;  ///< its characters
        int8_t level;             ///< bidirectional embedding level: odd runs right to left
        uint32_t script;          ///< HarfBuzz's script
    };

    std::vector<uint32_t> bidiTypes_;      ///< FriBidi's class of each character
    std::vector<uint32_t> bracketTypes_;   ///< FriBidi's bracket pairing of each character
    std::vector<int8_t> levels_;           ///< resolved embedding level of each character
    std::vector<int32_t> visualOrder_;     ///< the name's character indices, left to right as drawn
    std::vector<uint32_t> scripts_;        ///< HarfBuzz's script of each character
    std::vector<uint32_t> runOfCharacter_; ///< index into runs_ of each character
    std::vector<LogicalRun> runs_;         ///< the runs in logical order
};

} // namespace facegen
