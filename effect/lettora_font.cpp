#include "effect/lettora.h"

#include "fonts/font_catalogue.h"
#include "gl/diagnostics.h"
#include "text/face_cache.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace lettora {

namespace {

/// fontIndex while the letters show the face made from "Font File".
constexpr int32_t fileFaceShown = -2;

/// How long an offline renderer waits for a font file's face before it renders without it.
constexpr std::chrono::seconds longestFaceWait{120};

/// Whether frames may wait for a font file's face: only an offline renderer asks for it
/// (FXQOR_WAIT_FOR_FONT_FILES=1), never a host playing live. Read once per process.
bool framesWaitForFaces()
{
    static const bool wait = [] {
        const char* setting = std::getenv("FXQOR_WAIT_FOR_FONT_FILES");
        return setting != nullptr && std::strcmp(setting, "1") == 0;
    }();
    return wait;
}

} // namespace

void Lettora::followFontFile()
{
    const uint64_t revision = pathRevision(control.fontFile);
    if (revision == followedFontRevision)
        return;
    followedFontRevision = revision;
    const std::string& hostPath = path(control.fontFile);
    fontFileSource.follow(hostPath);
    if (hostPath.empty() && fileFace != nullptr) {
        // Back to the "Font" choice at once.
        fileFace.reset();
        fontIndex = -1;
    }
    if (!hostPath.empty() && framesWaitForFaces() && !fontFileSource.waitUntilSettled(longestFaceWait))
        gl::reportDiagnostic("[QorFX] font file \"" + hostPath + "\" is still being made; rendering goes on without it\n");
}

bool Lettora::showFileFace(const std::shared_ptr<const fontfile::FileFace>& face)
{
    text::FontAtlas made;
    if (!made.create(face->record, face->pixels, false)) {
        made.release();
        gl::reportDiagnostic("[QorFX] the atlas of font file face \"" + face->displayName +
                             "\" could not be uploaded; the letters keep the face they show\n");
        return false;
    }
    font.release();
    font = made;
    atlasMipmapped = false;
    atlasHasMipmaps = false;
    glyphCells = face->cells;
    fileFace = face;
    fontIndex = fileFaceShown;
    setFileDisplay(control.fontFile, face->displayName);
    return true;
}

void Lettora::selectFont()
{
    followFontFile();
    if (std::shared_ptr<const fontfile::FileFace> arrived = fontFileSource.takeNewFace())
        showFileFace(arrived);
    if (fileFace != nullptr) {
        // After a GL restart the face is uploaded again; if that fails, "Font" takes over.
        if (fontIndex == fileFaceShown || showFileFace(fileFace))
            return;
        fileFace.reset();
    }
    const int32_t selected = value(control.font);
    if (selected == fontIndex)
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
    fontIndex = selected;
}

} // namespace lettora
