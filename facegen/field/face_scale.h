#pragma once
// The scale a face's fields are made at: texels to the em, and the distance
// span the 0..1 channel values stand for.

namespace facegen {

/// Atlas parameters of a face.
struct FaceScale {
    double emTexels = 64;   ///< atlas texels per em
    double range = 10;      ///< distance range, texels
};

} // namespace facegen
