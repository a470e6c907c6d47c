#pragma once
// Where the letters' face comes from: while "Font File" holds a path and its
// face has been made, that face; else the built-in face "Font" names. The face
// is made by the process's face maker; a frame only takes a face that is
// complete.

#include "effect/file_control.h"
#include "font_file/face_maker.h"

#include <memory>

namespace lettora {

/// The face of "Font File" of one instance, from the path to the face shown.
class FontSource {
public:
    /// Once per frame: hands a changed path to the face maker (an empty one forgets the
    /// file's face at once, so that "Font" takes over) and returns a face made since the
    /// last frame, else null. A face returned replaces the one shown once the caller has
    /// uploaded it (`show`). Waits only in an offline renderer (FXQOR_WAIT_FOR_FONT_FILES).
    std::shared_ptr<const fontfile::FileFace> refresh(const RevisedText& filePath);
    /// The letters show `face` from now on.
    void show(std::shared_ptr<const fontfile::FileFace> face) { shownFace = std::move(face); }
    /// The shown face could not be uploaded again: "Font" takes over.
    void forget() { shownFace.reset(); }
    /// The face of "Font File" the letters show (or show again after a GL restart), or null.
    const fontfile::FileFace* shown() const { return shownFace.get(); }
    /// The same, shared.
    const std::shared_ptr<const fontfile::FileFace>& shownShared() const { return shownFace; }
    /// Whether the face comes from the file now.
    bool fromFile() const { return shownFace != nullptr; }

private:
    fontfile::FontFileSource file;                        ///< the link to the face maker
    std::shared_ptr<const fontfile::FileFace> shownFace;  ///< the face shown, null while on "Font"
    FollowedRevision followed;                            ///< the path revision handed to the maker
};

} // namespace lettora
