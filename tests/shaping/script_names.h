#pragma once
// Names in each family of scripts that needs shaping, each with a Debian font
// that draws it (scripts/install-deps.sh installs them), and names that mix
// directions. The tests shape them against HarfBuzz's own tools; the
// benchmark times them.

#include "tests/support/debian_fonts.h"

#include <string>
#include <vector>

namespace shapingtest {

/// A name of one script, read in one direction.
struct ScriptName {
    std::string script;    ///< what it shows, for failure messages
    std::string font;      ///< a font that draws it
    std::u32string name;   ///< the name
    bool rightToLeft;      ///< read right to left
};

/// Joining, stacked, reordered and conjunct forms, a ligature, marks.
inline const std::vector<ScriptName>& scriptNames()
{
    using testfonts::notoFont;
    static const std::vector<ScriptName> names = {
        {"Arabic", notoFont("NotoSansArabic-Regular.ttf"), U"محمد", true},
        {"Arabic with lam-alef and a space", notoFont("NotoSansArabic-Regular.ttf"), U"سلام عليكم", true},
        {"Arabic with vowel marks", notoFont("NotoNaskhArabic-Regular.ttf"), U"مُحَمَّد", true},
        {"Persian", notoFont("NotoSansArabic-Regular.ttf"), U"پریسا", true},
        {"Syriac", notoFont("NotoSansSyriac-Regular.ttf"), U"ܐܦܪܝܡ", true},
        {"Hebrew", notoFont("NotoSansHebrew-Regular.ttf"), U"דנה", true},
        {"Hebrew with points", notoFont("NotoSansHebrew-Regular.ttf"), U"שָׁלוֹם", true},
        {"Thaana", notoFont("NotoSansThaana-Regular.ttf"), U"އަހުމަދު", true},
        {"N'Ko", notoFont("NotoSansNKo-Regular.ttf"), U"ߒߞߏ", true},
        {"Devanagari", notoFont("NotoSansDevanagari-Regular.ttf"), U"प्रिया", false},
        {"Devanagari conjuncts", notoFont("NotoSansDevanagari-Regular.ttf"), U"श्रीनिवास", false},
        {"Bengali", notoFont("NotoSansBengali-Regular.ttf"), U"সৌমিত্র", false},
        {"Gurmukhi", notoFont("NotoSansGurmukhi-Regular.ttf"), U"ਗੁਰਪ੍ਰੀਤ", false},
        {"Gujarati", notoFont("NotoSansGujarati-Regular.ttf"), U"ક્રિષ્ના", false},
        {"Oriya", notoFont("NotoSansOriya-Regular.ttf"), U"ସ୍ମିତା", false},
        {"Tamil", notoFont("NotoSansTamil-Regular.ttf"), U"தமிழ்செல்வி", false},
        {"Telugu", notoFont("NotoSansTelugu-Regular.ttf"), U"శ్రీనివాస్", false},
        {"Kannada", notoFont("NotoSansKannada-Regular.ttf"), U"ಕೃಷ್ಣ", false},
        {"Malayalam", notoFont("NotoSansMalayalam-Regular.ttf"), U"ലക്ഷ്മി", false},
        {"Sinhala", notoFont("NotoSansSinhala-Regular.ttf"), U"ශ්‍රී ලංකා", false},
        {"Thai", notoFont("NotoSansThai-Regular.ttf"), U"สมชาย", false},
        {"Thai with stacked marks", notoFont("NotoSansThai-Regular.ttf"), U"น้ำฝน", false},
        {"Lao", notoFont("NotoSansLao-Regular.ttf"), U"ສົມພອນ", false},
        {"Khmer", notoFont("NotoSansKhmer-Regular.ttf"), U"សុខា", false},
        {"Khmer subscript", notoFont("NotoSansKhmer-Regular.ttf"), U"ស្រីមុំ", false},
        {"Myanmar", notoFont("NotoSansMyanmar-Regular.ttf"), U"အောင်ဆန်း", false},
        {"Tibetan", notoFont("NotoSerifTibetan-Regular.ttf"), U"བཀྲ་ཤིས་", false},
        {"Chinese", testfonts::droidSansFallback, U"王小明", false},
    };
    return names;
}

/// One run of a mixed name as it should be drawn.
struct ExpectedRun {
    std::u32string text;  ///< its characters, in the name's order
    bool rightToLeft;     ///< read right to left
};

/// A name that mixes directions, and its runs from left to right.
struct MixedName {
    std::string what;                 ///< what it shows, for failure messages
    std::string font;                 ///< a font that draws every part
    std::u32string name;              ///< the name
    bool rightToLeft;                 ///< the name as a whole reads right to left
    std::vector<ExpectedRun> drawn;   ///< its runs, left to right as drawn
};

/// The name's direction comes from its first letter; numbers and Latin stay
/// left to right inside a right-to-left name, a number after Arabic in a
/// left-to-right name stands to the Arabic's left, and two scripts of one
/// direction are two runs.
inline const std::vector<MixedName>& mixedNames()
{
    const std::string& dejaVu = testfonts::dejaVuSansPath;
    static const std::vector<MixedName> names = {
        {"Latin then Hebrew", dejaVu, U"Dana דנה", false, {{U"Dana ", false}, {U"דנה", true}}},
        {"Hebrew then Latin", dejaVu, U"דנה Dana", true, {{U"Dana", false}, {U"דנה ", true}}},
        {"Arabic then a number", testfonts::notoFont("NotoSansArabic-Regular.ttf"), U"محمد 2024", true,
         {{U"2024", false}, {U"محمد ", true}}},
        {"Latin, Arabic, a number", dejaVu, U"Ali علي 7", false,
         {{U"Ali ", false}, {U"7", false}, {U"علي ", true}}},
        // One direction, two scripts: shaped apart, the runs in the name's order.
        {"Hebrew then Arabic", dejaVu, U"דנה محمد", true, {{U"محمد", true}, {U"דנה ", true}}},
        {"Latin then Greek", dejaVu, U"Anna Ελένη", false, {{U"Anna ", false}, {U"Ελένη", false}}},
    };
    return names;
}

} // namespace shapingtest
