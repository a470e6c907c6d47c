// What a list of names asks of a face beyond printable ASCII: each such
// character once, ascending, and the names that hold one, in list order.
#include "text/name_letters.h"

#include <gtest/gtest.h>

namespace {

TEST(NameLetters, ListsTheCharactersBeyondAsciiAndTheNamesThatHoldThem)
{
    const std::vector<std::u32string> names = {U"ANNA", U"ŁUKASZ", U"BEN", U"ŻÓŁĆ", U"ЖЕНЯ", U"A\tB", U"Ż\r"};
    const std::shared_ptr<const text::NameLetters> letters = text::nameLetters(names);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->characters, std::u32string(U"ÓĆŁŻЕЖНЯ")) << "controls need no letter";
    const std::vector<std::u32string> holding = {U"ŁUKASZ", U"ŻÓŁĆ", U"ЖЕНЯ", U"Ż\r"};
    EXPECT_EQ(letters->names, holding);
}

TEST(NameLetters, NamesOfPrintableAsciiAskNothing)
{
    EXPECT_EQ(text::nameLetters({U"ZAVIK", U"TORRA", U"~!@ {}"}), nullptr);
    EXPECT_EQ(text::nameLetters({}), nullptr);
    EXPECT_EQ(text::nameLetters({U"A\tB", std::u32string(U"C\u0085D")}), nullptr) << "controls alone ask nothing";
    EXPECT_TRUE(text::inEveryFace(U' '));
    EXPECT_TRUE(text::inEveryFace(U'~'));
    EXPECT_FALSE(text::inEveryFace(0x7F));
    EXPECT_FALSE(text::inEveryFace(0x1F));
    EXPECT_FALSE(text::inEveryFace(0xA0));
}

} // namespace
