#include "effect/font_source.h"

#include "gl/diagnostics.h"

#include <chrono>

namespace lettora {

namespace {

/// How long an offline renderer waits for a font file's face before it renders without it.
constexpr std::chrono::seconds longestFaceWait{120};

/// Whether frames may wait for a font file's face: only an offline renderer asks for it
/// (FXQOR_WAIT_FOR_FONT_FILES=1), never a host playing live. Read once per process.
bool framesWaitForFaces()
{
    static const bool wait = offlineRendererWaits("FXQOR_WAIT_FOR_FONT_FILES");
    return wait;
}

} // namespace

std::shared_ptr<const fontfile::FileFace> FontSource::refresh(const RevisedText& filePath)
{
    if (followed.changed(filePath)) {
        file.follow(filePath.text);
        if (filePath.text.empty())
            shownFace.reset();
        else if (framesWaitForFaces() && !file.waitUntilSettled(longestFaceWait))
            gl::reportDiagnostic("[QorFX] font file \"" + filePath.text +
                                 "\" is still being made; rendering goes on without it\n");
    }
    return file.takeNewFace();
}

} // namespace lettora
