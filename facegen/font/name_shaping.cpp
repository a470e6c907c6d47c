#include "facegen/font/name_shaping.h"

#include "facegen/font/font_libraries.h"

#include <fribidi.h>

#include <new>
#include <numeric>

namespace facegen {

// The scratch vectors hold FriBidi's own types without its header.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t), "FriBidi reads the name as it is stored");
static_assert(sizeof(FriBidiCharType) == sizeof(uint32_t) && sizeof(FriBidiBracketType) == sizeof(uint32_t),
              "bidirectional classes and bracket types are 32 bits");
static_assert(sizeof(FriBidiLevel) == sizeof(int8_t), "embedding levels are one byte");
static_assert(sizeof(FriBidiStrIndex) == sizeof(int32_t), "string indices are 32 bits");

namespace {

// Without a right-to-left character (R, AL, AN) or a direction control, every
// character of a name resolves to level 0: the whole name runs left to right.
bool mayRunRightToLeft(const std::vector<uint32_t>& bidiTypes)
{
    for (const FriBidiCharType type : bidiTypes)
        if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type))
            return true;
    return false;
}

// A script of its own, as opposed to characters every script shares (spaces,
// digits, punctuation) and marks that take the script of their letter.
bool isOwnScript(uint32_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

} // namespace

void NameShaper::shape(OpenedFont& font, const std::u32string& name, ShapedName& shaped)
{
    shaped.glyphs.clear();
    shaped.runs.clear();
    shaped.rightToLeft = false;
    const auto count = static_cast<FriBidiStrIndex>(name.size());
    if (count == 0) return;
    const auto* characters = reinterpret_cast<const FriBidiChar*>(name.data());

    // Levels and the drawing order of the characters, by Unicode's bidirectional algorithm.
    bidiTypes_.resize(name.size());
    fribidi_get_bidi_types(characters, count, bidiTypes_.data());
    levels_.assign(name.size(), 0);
    visualOrder_.resize(name.size());
    std::iota(visualOrder_.begin(), visualOrder_.end(), 0);
    if (mayRunRightToLeft(bidiTypes_)) {
        bracketTypes_.resize(name.size());
        fribidi_get_bracket_types(characters, count, bidiTypes_.data(), bracketTypes_.data());
        FriBidiParType direction = FRIBIDI_PAR_ON;  // from the name's first strong character
        if (fribidi_get_par_embedding_levels_ex(bidiTypes_.data(), bracketTypes_.data(), count, &direction,
                                                levels_.data()) == 0)
            throw std::bad_alloc();
        // The name is one line: trailing spaces take the name's direction, and
        // the map becomes the characters' order as drawn. Marks stay after
        // their letters, where HarfBuzz expects them.
        if (fribidi_reorder_line(0, bidiTypes_.data(), count, 0, direction, levels_.data(), nullptr,
                                 visualOrder_.data()) == 0)
            throw std::bad_alloc();
        shaped.rightToLeft = direction == FRIBIDI_PAR_RTL;
    }

    // Runs of one level and one script. Shared characters take the script
    // before them in their level run, or at its start the first one after.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    scripts_.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) scripts_[i] = hb_unicode_script(unicode, name[i]);
    runs_.clear();
    runOfCharacter_.resize(name.size());
    for (std::size_t start = 0; start < name.size();) {
        std::size_t end = start + 1;
        while (end < name.size() && levels_[end] == levels_[start]) ++end;
        uint32_t script = HB_SCRIPT_COMMON;
        for (std::size_t i = start; i < end; ++i)
            if (isOwnScript(scripts_[i])) {
                script = scripts_[i];
                break;
            }
        for (std::size_t i = start; i < end; ++i) {
            if (isOwnScript(scripts_[i])) script = scripts_[i];
            if (runs_.empty() || i == start || runs_.back().script != script)
                runs_.push_back({uint32_t(i), 0, levels_[i], script});
            ++runs_.back().characterCount;
            runOfCharacter_[i] = uint32_t(runs_.size() - 1);
        }
        start = end;
    }

    // Each run is one block of the drawing order; shaped in that order, its
    // glyphs come left to right whichever way it reads. The whole name is
    // HarfBuzz's context, so letters join across the runs' edges as they would.
    OpenedFont::Libraries& f = font.libraries();
    for (std::size_t drawn = 0; drawn < name.size();) {
        const LogicalRun& run = runs_[runOfCharacter_[std::size_t(visualOrder_[drawn])]];
        drawn += run.characterCount;
        const bool rightToLeft = (run.level & 1) != 0;
        hb_buffer_clear_contents(f.buffer);
        hb_buffer_add_utf32(f.buffer, reinterpret_cast<const uint32_t*>(name.data()), count,
                            run.firstCharacter, int(run.characterCount));
        hb_buffer_set_direction(f.buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(f.buffer, hb_script_t(run.script));
        hb_shape(f.shapingFont, f.buffer, nullptr, 0);
        if (!hb_buffer_allocation_successful(f.buffer)) throw std::bad_alloc();

        unsigned glyphCount = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(f.buffer, &glyphCount);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(f.buffer, nullptr);
        shaped.runs.push_back({uint32_t(shaped.glyphs.size()), glyphCount, run.firstCharacter, run.characterCount,
                               rightToLeft});
        for (unsigned i = 0; i < glyphCount; ++i) {
            const bool startsCluster = i == 0 || infos[i].cluster != infos[i - 1].cluster;
            shaped.glyphs.push_back({infos[i].codepoint, positions[i].x_advance, positions[i].x_offset,
                                     positions[i].y_offset, infos[i].cluster, startsCluster});
        }
    }
}

} // namespace facegen
