#include "effect/letter_source.h"

#include "gl/diagnostics.h"
#include "text/font_atlas.h"

#include <algorithm>
#include <chrono>

namespace lettora {

namespace {

/// How long an offline renderer waits for letters before it renders without them.
constexpr std::chrono::seconds longestLetterWait{120};

/// Whether frames may wait for letters being made: only an offline renderer asks for it
/// (FXQOR_WAIT_FOR_LETTERS=1), never a host playing live. Read once per process.
bool framesWaitForLetters()
{
    static const bool wait = offlineRendererWaits("FXQOR_WAIT_FOR_LETTERS");
    return wait;
}

/// Whether the face's own table lacks a letter the names need.
bool needsLetters(const fonts::FontFace& face, const text::NameLetters& letters)
{
    for (char32_t c : letters.characters) {
        if (c != 0x00A0 && text::findGlyphIn(face.glyphs, face.glyphCount, uint32_t(c)) == nullptr)
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<const lettermaker::GrownFace> LetterSource::refresh(
    const lettermaker::FaceChoice& face, const std::shared_ptr<const text::NameLetters>& letters,
    uint64_t lettersRevision)
{
    if (face != askedFace || lettersRevision != askedRevision) {
        askedFace = face;
        askedRevision = lettersRevision;
        const bool needed = face.any() && letters != nullptr && needsLetters(face.record(), *letters);
        if (needed) {
            link.ask(face, letters);
            if (framesWaitForLetters() && !link.waitUntilMade(longestLetterWait))
                gl::reportDiagnostic("[QorFX] letters for the face \"" + face.displayName() +
                                     "\" are still being made; rendering goes on without them\n");
        } else if (asking) {
            link.askNothing();
        }
        asking = needed;
    }
    return asking ? link.take() : nullptr;
}

bool nameReady(const std::u32string& name, const fonts::GlyphRecord* glyphs, int32_t glyphCount,
               const lettermaker::GrownFace* grown, bool moreComing)
{
    if (!moreComing)
        return true;
    bool shapes = false;
    const lettermaker::ShapedLayout* layout = lettermaker::shapedLayoutOf(grown, name, shapes);
    if (shapes)
        return layout != nullptr;
    static const std::u32string none;
    const std::u32string& missing = grown != nullptr ? grown->missing : none;
    for (char32_t c : name) {
        if (!text::mayNeedLetter(c) || c == 0x00A0)
            continue;
        if (text::findGlyphIn(glyphs, glyphCount, uint32_t(c)) != nullptr)
            continue;
        if (!std::binary_search(missing.begin(), missing.end(), c))
            return false;
    }
    return true;
}

} // namespace lettora
