#pragma once
// A font file opened once for everything a face reads from it: FreeType's
// face for the glyph outlines, HarfBuzz's face and font for shaping, the
// metrics and the pair kerning. The bytes come from outside (the host's file
// picker), so every limit is checked and every failure is a refusal with a
// reason, never a crash; the libraries' types stay inside the font stage's
// .cpp files.

#include "facegen/font/font_limits.h"

#include <cstddef>
#include <memory>
#include <string>

namespace facegen {

/// Face 0 of a font file (the first face of a collection, a variable font's
/// default instance), opened by both libraries over one copy of its bytes.
/// Owns everything it opened and releases it when it goes, however the work
/// that opened it ends (an exception included). One thread at a time: the
/// outline reader and the shaper keep their state in it.
class OpenedFont {
public:
    /// Opens face 0 of the font in `bytes` (copied: the caller's buffer may
    /// go). Null, with a reason in `error`, for anything that cannot give
    /// outlines.
    static std::unique_ptr<OpenedFont> open(const unsigned char* bytes, std::size_t size, std::string& error);

    ~OpenedFont();
    OpenedFont(const OpenedFont&) = delete;
    OpenedFont& operator=(const OpenedFont&) = delete;

    /// FreeType's and HarfBuzz's objects (font_libraries.h, for the font stage's own files).
    struct Libraries;

    /// The libraries' objects; reading with them changes their scratch state.
    Libraries& libraries() const { return *libraries_; }

private:
    explicit OpenedFont(std::unique_ptr<Libraries> libraries);

    std::unique_ptr<Libraries> libraries_;  ///< everything opened, released in the destructor
};

/// The font's units per em.
int unitsPerEm(const OpenedFont& font);

/// Family and style name, e.g. "DejaVu Sans Book" (empty parts left out).
std::string faceDisplayName(const OpenedFont& font);

} // namespace facegen
