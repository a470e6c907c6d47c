/*
 * Checks how the operator's text becomes a list of names, and when that list is rebuilt. A table
 * of texts goes through a fresh schedule and the resulting list is compared. A second test keeps
 * one schedule across calls and shows what a rebuild resets and what it leaves running.
 */
#include "effect/name_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lettora::NameSchedule;

std::vector<std::u32string> parsed(const std::string& text, bool uppercase = true)
{
    // A fresh schedule takes revision 0 as new, so this first call builds the list.
    NameSchedule schedule;
    lettora::refreshNames(schedule, text, 0, uppercase);
    return schedule.names;
}

struct ParseCase {
    const char* text;                    ///< the operator's text
    bool uppercase;                      ///< "Uppercase"
    std::vector<std::u32string> names;   ///< expected list
};

class NameParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(NameParsing, SplitsTrimsAndUpperCases)
{
    EXPECT_EQ(parsed(GetParam().text, GetParam().uppercase), GetParam().names);
}

// A "|" in the text becomes the sole separator, so "red fox | blue" keeps its inner space;
// otherwise commas and white space split. Empty pieces vanish, and a text without names yields the
// fallback Qor, which is not upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Texts, NameParsing,
    testing::Values(
        ParseCase{"ZAVIK TORRA MELVO QUINA DARSO BELKA FENRO ISTA", true,
                  {U"ZAVIK", U"TORRA", U"MELVO", U"QUINA", U"DARSO", U"BELKA", U"FENRO", U"ISTA"}},
        ParseCase{"a, b ,,c", true, {U"A", U"B", U"C"}},
        ParseCase{"red fox | blue", true, {U"RED FOX", U"BLUE"}},
        ParseCase{"a|", true, {U"A"}},
        ParseCase{"|", true, {U"Qor"}},
        ParseCase{"  ", true, {U"Qor"}},
        ParseCase{"", false, {U"Qor"}},
        ParseCase{"one\ttwo\nthree\r\nfour", false, {U"one", U"two", U"three", U"four"}},
        ParseCase{" x\ty | z ", false, {U"x\ty", U"z"}},
        ParseCase{"|| anna ||", true, {U"ANNA"}},
        ParseCase{"\xc3\xa9t\xc3\xa9 stra\xc3\x9f" "e", true, {U"\u00C9T\u00C9", U"STRA\u00DFE"}},
        ParseCase{"mixed Case", false, {U"mixed", U"Case"}}));

TEST(NameRefresh, RestartsAtTheFirstNameOnlyWhenTextOrCaseChanged)
{
    NameSchedule schedule;
    lettora::refreshNames(schedule, "a b c", 3, true);
    schedule.nameIndex = 2;
    schedule.nameAge = 1.0f;
    schedule.changeCount = 5;
    schedule.timerAccum = 0.7f;
    lettora::refreshNames(schedule, "ignored: same revision", 3, true);
    EXPECT_EQ(schedule.nameIndex, 2);
    EXPECT_EQ(schedule.names.size(), 3u);

    // Text and revision are unchanged, so the case flag alone forces this rebuild.
    lettora::refreshNames(schedule, "a b c", 3, false);   // "Uppercase" flipped
    EXPECT_EQ(schedule.nameIndex, 0);
    EXPECT_EQ(schedule.nameAge, 0.0f);
    EXPECT_EQ(schedule.names[0], U"a");
    EXPECT_EQ(schedule.changeCount, 5);
    EXPECT_EQ(schedule.timerAccum, 0.7f);

    schedule.nameIndex = 1;
    lettora::refreshNames(schedule, "x y", 4, false);
    EXPECT_EQ(schedule.nameIndex, 0);
    EXPECT_EQ(schedule.names, (std::vector<std::u32string>{U"x", U"y"}));
}

} // namespace
