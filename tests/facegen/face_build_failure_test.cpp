// A face build that an allocation failure cuts short must leave nothing
// behind: the font's FreeType and HarfBuzz objects and the letter composer
// are released on the way out, since the face maker catches the exception
// and carries on for the process's lifetime. Its own program: it replaces
// the global operator new (tests/stress/failing_allocations) to fail on a
// chosen allocation and to count the objects alive, which must come back to
// their number before; the libraries' own allocations (malloc) are checked
// by the sanitizer build's LeakSanitizer when the program ends.

#include "facegen/facegen.h"
#include "test_fonts.h"
#include "tests/stress/failing_allocations.h"
#include "tests/support/font_subset.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

/// DejaVu Sans cut to a few letters, accents and marks: small enough to be
/// built dozens of times, with letters to compose, fields to make and pairs
/// to kern.
const std::vector<unsigned char>& smallFont()
{
    static const std::vector<unsigned char> bytes = facegen_test::subsetFont(
        facegen_test::readFile(facegen_test::dejaVuSansPath()),
        {U'A', U'V', U'a', U'e', U'o', U'?', U'.', 0xC1, 0xE1, 0x300, 0x301, 0x302, 0x303, 0x323}, true);
    return bytes;
}

/// Builds the small font's face with allocation `failing` failing (0:
/// none); true when the build threw for it.
bool buildFailingAt(long failing, long* counted = nullptr)
{
    facegen::FaceBuildProgress progress;
    facegen::GeneratedFace face;
    std::string error;
    failalloc::arm(failing);
    bool threw = false;
    try {
        const facegen::FaceBuildResult result = facegen::buildGeneratedFace(
            smallFont().data(), smallFont().size(), facegen::FaceScale{}, progress, face, error);
        EXPECT_EQ(result, facegen::FaceBuildResult::built) << error;
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    const long allocations = failalloc::disarm();
    if (counted) *counted = allocations;
    return threw;
}

TEST(FaceBuildFailure, AnAllocationFailingAnywhereLeavesNothingBehind)
{
    ASSERT_FALSE(smallFont().empty()) << facegen_test::dejaVuSansPath() << " could not be cut";
    // One whole build first: what the libraries keep for the process (their
    // lazily made tables) is made then, and the allocations are counted.
    long total = 0;
    ASSERT_FALSE(buildFailingAt(0, &total));
    ASSERT_GT(total, 1000);
    const long before = failalloc::liveObjects();
    // Failures from the first allocation (opening the font) through the
    // letters, the fields and the kerning, a few dozen builds in all.
    int failures = 0;
    for (long failing = 1; failing < total; failing += failing / 3 + 1) {
        EXPECT_TRUE(buildFailingAt(failing)) << "allocation " << failing << " of " << total;
        ++failures;
    }
    EXPECT_GT(failures, 20);
    EXPECT_EQ(failalloc::liveObjects(), before) << "objects left behind by " << failures << " failed builds";
}

} // namespace
