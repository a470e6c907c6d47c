#include "effect/lettora.h"

#include "fonts/font_catalogue.h"
#include "gl/diagnostics.h"
#include "text/face_cache.h"

namespace lettora {

lettermaker::FaceChoice Lettora::wantedFace()
{
    if (std::shared_ptr<const fontfile::FileFace> arrived =
            fontSource.refresh({path(control.fontFile), pathRevision(control.fontFile)}))
        fontSource.show(std::move(arrived));
    if (fontSource.shown() != nullptr)
        return lettermaker::FaceChoice::ofFile(fontSource.shownShared());
    return lettermaker::FaceChoice::ofBuiltIn(value(control.font));
}

const lettermaker::GrownFace* Lettora::grownFor(const lettermaker::FaceChoice& choice) const
{
    if (incoming != nullptr && incoming->face == choice)
        return incoming.get();
    if (loaded.grown != nullptr && loaded.grown->face == choice)
        return loaded.grown.get();
    return nullptr;
}

bool Lettora::wallReadyIn(const lettermaker::FaceChoice& wanted) const
{
    // Nothing on the wall, or no face drawn: nothing to keep.
    if (!wall.shows() || font.texture == 0)
        return true;
    const lettermaker::GrownFace* grown = grownFor(wanted);
    const fonts::FontFace& table = grown != nullptr ? grown->record : wanted.record();
    const bool moreComing = letterSource.moreComing();
    // The wall keeps its name, or takes the schedule's this frame if the new face can draw that.
    const std::u32string& scheduled = names.names[static_cast<size_t>(names.nameIndex)];
    return nameReady(wall.name(), table.glyphs, table.glyphCount, grown, moreComing) ||
           (wall.behind(names) && nameReady(scheduled, table.glyphs, table.glyphCount, grown, moreComing));
}

bool Lettora::loadFileFace(const fontfile::FileFace& face, const lettermaker::GrownFace* grown)
{
    text::FontAtlas made;
    const bool uploaded = grown != nullptr ? made.create(grown->record, grown->basePixels, grown->pages)
                                           : made.create(face.record, face.pixels, false);
    if (!uploaded) {
        made.release();
        gl::reportDiagnostic("[QorFX] the atlas of font file face \"" + face.displayName +
                             "\" could not be uploaded; the letters keep the face they show\n");
        return false;
    }
    font.release();
    font = made;
    glyphCells = grown != nullptr ? grown->cells : face.cells;
    setFileDisplay(control.fontFile, face.displayName);
    return true;
}

void Lettora::loadFace(const lettermaker::FaceChoice& choice)
{
    std::shared_ptr<const lettermaker::GrownFace> grown;
    if (const lettermaker::GrownFace* made = grownFor(choice))
        grown = made == incoming.get() ? incoming : loaded.grown;
    atlasMipmapped = false;
    atlasHasMipmaps = false;
    grownUploadFailed = false;
    if (choice.file != nullptr) {
        // A face made from a font file: with its made letters, else alone; if neither
        // uploads (after a GL restart too), "Font" takes over.
        const bool withLetters = grown != nullptr && loadFileFace(*choice.file, grown.get());
        if (withLetters || loadFileFace(*choice.file, nullptr)) {
            grownUploadFailed = grown != nullptr && !withLetters;
            if (!withLetters)
                grown.reset();
            if (loaded.grown != nullptr && loaded.grown != grown)
                letterSource.retire(std::move(loaded.grown));
            loaded = LoadedFace{choice, &choice.file->record, std::move(grown)};
            if (incoming == loaded.grown)
                incoming.reset();
            return;
        }
        fontSource.forget();
        loadFace(lettermaker::FaceChoice::ofBuiltIn(value(control.font)));
        return;
    }
    font.release();
    // Mipmaps wait for the first frame that draws a glyph small enough to
    // read them: names drawn large never do, and a font switch then costs an
    // upload alone.
    const fonts::FontFace* face = &fonts::fontFace(choice.builtIn);
    bool withLetters = grown != nullptr && font.create(grown->record, grown->basePixels, grown->pages);
    grownUploadFailed = grown != nullptr && !withLetters;
    if (!withLetters) {
        grown.reset();
        if (!font.create(*face, false)) {
            face = &fonts::defaultFontFace();
            if (!font.create(*face, false))
                face = nullptr;
        }
    }
    glyphCells = withLetters ? grown->cells : face != nullptr ? text::acquireGlyphCells(*face) : nullptr;
    if (loaded.grown != nullptr && loaded.grown != grown)
        letterSource.retire(std::move(loaded.grown));
    // A face that failed is not tried again until "Font" changes or GL restarts.
    loaded = LoadedFace{choice, face, std::move(grown)};
    if (incoming == loaded.grown)
        incoming.reset();
}

void Lettora::takeGrownFace(std::shared_ptr<const lettermaker::GrownFace> grown)
{
    // Letters made for the loaded face go into its atlas: new pages into the texture it
    // has, or a new texture when the atlas grew taller or started over.
    if (grown->face == loaded.choice && &grown->face.record() == loaded.base && font.texture != 0 &&
        !grownUploadFailed) {
        const lettermaker::GrownFace* before = loaded.grown.get();
        const bool samePlaces = before != nullptr && before->generation == grown->generation &&
                                grown->record.atlasHeight == font.height;
        bool uploaded = false;
        if (samePlaces) {
            int changed = 0;
            uploaded = font.updatePages(grown->record, grown->pages, before->pages, changed);
            if (changed > 0)
                atlasHasMipmaps = false;
        } else {
            uploaded = font.create(grown->record, grown->basePixels, grown->pages);
            atlasMipmapped = false;
            atlasHasMipmaps = false;
        }
        if (uploaded) {
            glyphCells = grown->cells;
            if (loaded.grown != nullptr)
                letterSource.retire(std::move(loaded.grown));
            loaded.grown = std::move(grown);
            return;
        }
        // The face's own atlas again, its made letters drawn as "?" until the face changes.
        gl::reportDiagnostic("[QorFX] the letters made for the face \"" + grown->face.displayName() +
                             "\" could not be uploaded; they show as \"?\"\n");
        grownUploadFailed = true;
        if (loaded.grown != nullptr)
            letterSource.retire(std::move(loaded.grown));
        loadFace(loaded.choice);
        grownUploadFailed = true;
        return;
    }
    if (incoming != nullptr)
        letterSource.retire(std::move(incoming));
    incoming = std::move(grown);
}

void Lettora::selectFont()
{
    const lettermaker::FaceChoice wanted = wantedFace();
    if (std::shared_ptr<const lettermaker::GrownFace> made =
            letterSource.refresh(wanted, namesSource.letters(), namesSource.lettersRevision()))
        takeGrownFace(std::move(made));
    if (wanted == loaded.choice)
        return;
    if (!wallReadyIn(wanted))
        return;   // the name on the wall keeps the face it has until the new face can draw it
    loadFace(wanted);
}

void Lettora::showName(const fx::FrameInfo& frame)
{
    const bool ready = wall.behind(names) && !namesSource.awaitingFile() &&
                       nameReady(names.names[static_cast<size_t>(names.nameIndex)], font.glyphs, font.glyphCount,
                                 loaded.grown.get(), letterSource.moreComing());
    wall.follow(names, ready, frame.deltaTime);
}

} // namespace lettora
