// A warm NameShaper allocates nothing while it shapes a name into a result it
// shaped into before, HarfBuzz included, except what FriBidi allocates inside
// its own calls for a name that holds right-to-left characters (its run
// lists). Counted at the C library, which every library allocates through.

#include "facegen/font/name_shaping.h"
#include "tests/shaping/script_names.h"
#include "tests/shaping/shaping_fixture.h"
#include "tests/support/harfbuzz_tools.h"
#include "tests/support/library_allocation_counter.h"

#include <fribidi.h>

#include <gtest/gtest.h>

namespace {

/// What FriBidi allocates resolving the name's levels and line as the shaper asks it to.
uint64_t fribidiAllocations(const std::u32string& name)
{
    const auto count = FriBidiStrIndex(name.size());
    const auto* characters = reinterpret_cast<const FriBidiChar*>(name.data());
    std::vector<FriBidiCharType> types(name.size());
    std::vector<FriBidiBracketType> brackets(name.size());
    std::vector<FriBidiLevel> levels(name.size());
    std::vector<FriBidiStrIndex> map(name.size());
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = FriBidiStrIndex(i);
    const uint64_t before = testalloc::libraryAllocationCount();
    fribidi_get_bidi_types(characters, count, types.data());
    fribidi_get_bracket_types(characters, count, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    const bool resolved =
        fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) != 0 &&
        fribidi_reorder_line(0, types.data(), count, 0, direction, levels.data(), nullptr, map.data()) != 0;
    EXPECT_TRUE(resolved);
    return testalloc::libraryAllocationCount() - before;
}

struct AllocationCase {
    std::string font;      ///< a font that draws the name
    std::u32string name;   ///< the name
    bool rightToLeft;      ///< holds right-to-left characters: FriBidi resolves it
};

std::vector<AllocationCase> everyName()
{
    std::vector<AllocationCase> all;
    for (const shapingtest::ScriptName& n : shapingtest::scriptNames()) all.push_back({n.font, n.name, n.rightToLeft});
    for (const shapingtest::MixedName& n : shapingtest::mixedNames()) {
        bool anyRightToLeft = false;
        for (const shapingtest::ExpectedRun& run : n.drawn) anyRightToLeft = anyRightToLeft || run.rightToLeft;
        all.push_back({n.font, n.name, anyRightToLeft});
    }
    return all;
}

TEST(NameShapingAllocations, AWarmShaperAllocatesOnlyWhatFriBidiDoes)
{
    for (const AllocationCase& c : everyName()) {
        SCOPED_TRACE(hbtools::utf8Of(c.name));
        const auto font = shapingtest::openFontFile(c.font);
        ASSERT_NE(font, nullptr);
        facegen::NameShaper shaper;
        facegen::ShapedName shaped;
        shaper.shape(*font, c.name, shaped);  // scratch, result and HarfBuzz's plan for this script and direction
        shaper.shape(*font, c.name, shaped);
        const uint64_t before = testalloc::libraryAllocationCount();
        shaper.shape(*font, c.name, shaped);
        const uint64_t made = testalloc::libraryAllocationCount() - before;
        if (c.rightToLeft) {
            EXPECT_EQ(made, fribidiAllocations(c.name));
            EXPECT_GT(made, 0u) << "FriBidi allocated nothing: this count does not see the libraries' allocations";
        } else {
            EXPECT_EQ(made, 0u);
        }
    }
}

TEST(NameShapingAllocations, AShorterNameAfterALongerOneAllocatesNothingNew)
{
    // The result and the scratch keep the room of the longest name so far.
    const auto font = shapingtest::openFontFile(testfonts::notoFont("NotoSansDevanagari-Regular.ttf"));
    ASSERT_NE(font, nullptr);
    facegen::NameShaper shaper;
    facegen::ShapedName shaped;
    const std::u32string longer = U"श्रीनिवास प्रिया श्रीनिवास";
    const std::u32string shorter = U"प्रिया";
    shaper.shape(*font, longer, shaped);
    const uint64_t before = testalloc::libraryAllocationCount();
    shaper.shape(*font, shorter, shaped);
    EXPECT_EQ(testalloc::libraryAllocationCount() - before, 0u);
}

} // namespace
