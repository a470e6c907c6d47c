/*
 * Reads the font and builds the face once per process, on first use, in function-local statics;
 * later calls return references to the same objects.
 */
#include "dejavu_face.h"

#include "test_fonts.h"

#include <gtest/gtest.h>

namespace facegen_test {

const std::vector<unsigned char>& dejaVuBytes()
{
    static const std::vector<unsigned char> bytes = readFile(dejaVuSansPath());
    return bytes;
}

const facegen::GeneratedFace& dejaVuFace()
{
    static const facegen::GeneratedFace face = [] {
        facegen::GeneratedFace f;
        facegen::FaceBuildProgress progress;
        std::string error;
        const std::vector<unsigned char>& bytes = dejaVuBytes();
        const facegen::FaceBuildResult result =
            facegen::buildGeneratedFace(bytes.data(), bytes.size(), facegen::FaceScale(), progress, f, error);
        // ASSERT macros need a void function, so this value-returning lambda uses EXPECT; a
        // failure shows only in the test that triggers the build.
        EXPECT_EQ(result, facegen::FaceBuildResult::built) << error;
        EXPECT_EQ(progress.glyphsDone.load(), progress.glyphsTotal.load());
        return f;
    }();
    return face;
}

} // namespace facegen_test
