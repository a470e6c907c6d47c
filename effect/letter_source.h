#pragma once
// Where the letters beyond the face's atlas come from: the process's letter
// maker grows the face by the letters the names need, and a frame only takes
// a grown face that has been handed over. A name is drawn once every letter
// of it is ready: in the face's table, or known to be one the face cannot
// draw (shown as its "?").

#include "effect/file_control.h"
#include "letter_maker/letter_maker.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lettora {

/// The letters one instance asks for, from the face it is to show and the names.
class LetterSource {
public:
    /// Once per frame: when the face or the names' letters changed, asks the maker for
    /// the letters the face's own table lacks (or for nothing, when it has them all);
    /// returns a grown face handed over since the last frame, else null. Waits only in
    /// an offline renderer (FXQOR_WAIT_FOR_LETTERS).
    std::shared_ptr<const lettermaker::GrownFace> refresh(const lettermaker::FaceChoice& face,
                                                          const std::shared_ptr<const text::NameLetters>& letters,
                                                          uint64_t lettersRevision);
    /// Whether letters asked for may still come.
    bool moreComing() const { return asking && link.awaiting(); }
    /// Hands a grown face the instance is done with to the maker's thread, to be freed there.
    void retire(std::shared_ptr<const lettermaker::GrownFace> face) { link.retire(std::move(face)); }

private:
    lettermaker::LetterLink link;            ///< the link to the letter maker
    lettermaker::FaceChoice askedFace;       ///< the face asked for last
    uint64_t askedRevision = ~uint64_t(0);   ///< the names' letters asked for last
    bool asking = false;                     ///< letters are asked for
};

/// Whether `name` is drawn as it will stay, from `glyphs` (the table the letters are drawn
/// from) with `grown` (the letters made for that face so far, or null): a name the face
/// shapes once its layout is made; any other once every letter is printable ASCII, in
/// the table, or known missing (drawn as "?"); any name when no more letters are coming.
bool nameReady(const std::u32string& name, const fonts::GlyphRecord* glyphs, int32_t glyphCount,
               const lettermaker::GrownFace* grown, bool moreComing);

} // namespace lettora
