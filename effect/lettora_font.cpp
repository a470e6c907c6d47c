#include "effect/lettora.h"

#include "fonts/font_catalogue.h"
#include "gl/diagnostics.h"
#include "text/face_cache.h"

namespace lettora {

bool Lettora::loadFileFace(const fontfile::FileFace& face)
{
    text::FontAtlas made;
    if (!made.create(face.record, face.pixels, false)) {
        made.release();
        gl::reportDiagnostic("[QorFX] the atlas of font file face \"" + face.displayName +
                             "\" could not be uploaded; the letters keep the face they show\n");
        return false;
    }
    font.release();
    font = made;
    atlasMipmapped = false;
    atlasHasMipmaps = false;
    glyphCells = face.cells;
    loaded = LoadedFace{-1, &face};
    setFileDisplay(control.fontFile, face.displayName);
    return true;
}

void Lettora::selectFont()
{
    if (std::shared_ptr<const fontfile::FileFace> arrived =
            fontSource.refresh({path(control.fontFile), pathRevision(control.fontFile)})) {
        if (loadFileFace(*arrived))
            fontSource.show(std::move(arrived));
    }
    if (const fontfile::FileFace* fileFace = fontSource.shown()) {
        // After a GL restart the face is uploaded again; if that fails, "Font" takes over.
        if (loaded.fileFace == fileFace || loadFileFace(*fileFace))
            return;
        fontSource.forget();
    }
    const int32_t selected = value(control.font);
    if (loaded.fileFace == nullptr && selected == loaded.fontChoice)
        return;
    font.release();
    // Mipmaps wait for the first frame that draws a glyph small enough to
    // read them: names drawn large never do, and a font switch then costs an
    // upload alone.
    const fonts::FontFace* face = &fonts::fontFace(selected);
    if (!font.create(*face, false)) {
        face = &fonts::defaultFontFace();
        if (!font.create(*face, false))
            face = nullptr;
    }
    atlasMipmapped = false;
    atlasHasMipmaps = false;
    glyphCells = face != nullptr ? text::acquireGlyphCells(*face) : nullptr;
    // A face that failed is not tried again until "Font" changes or GL restarts.
    loaded = LoadedFace{selected, nullptr};
}

} // namespace lettora
