// lettora-face-dump FONT OUT [--em TEXELS] [--range TEXELS]
//
// Makes the face of FONT at run time, exactly as the effect's face builder
// does, and writes OUT.rgba (the atlas texels, RGBA, bottom row first, as the
// builder leaves them) and OUT.json (size, metrics and glyph records). A
// maintainer's script judges these against the embedded atlases.

#include "facegen/facegen.h"
#include "tools/face_dump/face_dump_json.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

int usage()
{
    std::fprintf(stderr, "usage: lettora-face-dump FONT OUT [--em TEXELS] [--range TEXELS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return usage();
    facedump::DumpRequest request;
    request.fontPath = argv[1];
    const std::string out = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        const double value = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--em") == 0 && value > 0) request.emTexels = value;
        else if (std::strcmp(argv[i], "--range") == 0 && value > 0) request.range = value;
        else return usage();
    }
    if ((argc - 3) % 2 != 0) return usage();

    std::vector<unsigned char> bytes;
    if (!readFile(request.fontPath, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", request.fontPath.c_str());
        return 1;
    }
    facegen::FaceScale scale;
    scale.emTexels = request.emTexels;
    scale.range = request.range;
    facegen::FaceBuildProgress progress;
    facegen::GeneratedFace face;
    std::string error;
    if (facegen::buildGeneratedFace(bytes.data(), bytes.size(), scale, progress, face, error) !=
        facegen::FaceBuildResult::built) {
        std::fprintf(stderr, "%s: %s\n", request.fontPath.c_str(), error.c_str());
        return 1;
    }
    const std::string json = facedump::faceJson(face, request);
    if (!writeFile(out + ".rgba", face.rgba.data(), face.rgba.size()) ||
        !writeFile(out + ".json", json.data(), json.size())) {
        std::fprintf(stderr, "cannot write %s.rgba or %s.json\n", out.c_str(), out.c_str());
        return 1;
    }
    std::printf("%s: %d glyphs (%d missing), atlas %d x %d\n", face.displayName.c_str(), int(face.glyphs.size()),
                int(face.missing.size()), face.atlasWidth, face.atlasHeight);
    return 0;
}
