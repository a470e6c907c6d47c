// Scratch: pulls the face generator into the module to weigh it.
#include "facegen/generated_face.h"

extern "C" int lettoraFacegenSizeProbe(const unsigned char* bytes, std::size_t size)
{
    facegen::FaceBuildProgress progress;
    facegen::GeneratedFace face;
    std::string error;
    return int(facegen::buildGeneratedFace(bytes, size, facegen::FaceScale{}, progress, face, error));
}
