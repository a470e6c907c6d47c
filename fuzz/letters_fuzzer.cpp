// Letters beyond a face's atlas, made for any names on any font. The first
// byte picks one of the twelve built-in faces or "a font file":
//
//   built-in:  [face][options][rows][names text] ( 0x00 [names text] )...
//              options: bits 0-1 how many atlas rows the face may grow to
//              (all it may have; its own atlas and 4 × `rows` more; 64 more;
//              none more), bits 2-4 a stop at that hand-over (0: none), after
//              which the same list is grown again, bit 5 upper-cased as
//              "Uppercase" does. Each names text is decoded and split as the
//              "Names" control's text is, and one FaceGrowth grows the face by
//              each list in turn (at most 3, asking for at most 4 letters
//              beyond the face's own table), as the letter maker does for one
//              instance whose names change.
//   font file: [12][options][length, 2 bytes little-endian][font][name]
//              options: bit 0 at the face's scale (else at a quarter of it,
//              as fuzz_glyph draws: the same steps on a sixteenth of the
//              texels). The font is opened with facegen::LetterFont, each
//              character of the name (at most 64) is prepared, a name that
//              must be shaped is shaped and its glyphs prepared by index, the
//              first 8 letters or glyphs with ink are drawn, and the name's
//              neighbouring pairs are kerned.
//
// Besides the sanitizers' checks, each grown face handed over must be a face
// the instance can upload and draw: its record over its own tables, every
// made letter's box inside the atlas and inside one page, apart from the other
// boxes, in the place it had in earlier hand-overs of its generation and with
// the texels it had; pages one after another from the top of the face's own
// atlas; kerning ascending; pending and missing ascending and apart; and the
// final hand-over with nothing pending, every shaped name laid out (its
// glyphs in the table, in its clusters; a layout kept within its generation)
// and every other name's letters either drawn or known missing. A letter made
// from a font file must fill its box exactly, and every refusal must carry a
// reason.
#include "effect/name_list.h"
#include "facegen/face/letter_font.h"
#include "facegen/field/glyph_field.h"
#include "facegen/font/shaping_need.h"
#include "fonts/font_catalogue.h"
#include "fuzz_check.h"
#include "letter_maker/face_growth.h"
#include "text/unicode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzcheck::require;

constexpr int builtInFaces = 12;
constexpr std::uint8_t fontFileChoice = builtInFaces;

// Names texts beyond this are passed over: a names text is typed by hand, and
// the time goes to its letters, not to long lists.
constexpr std::size_t maxNamesBytes = 1024;
// Lists grown one after another on one face, at most.
constexpr int maxLists = 3;
// Letters an input may ask a face to make, at most (lettersAsked): each
// made letter is a whole field at the face's scale, milliseconds natively and
// tens of milliseconds under the sanitizers and the fuzzer's comparison
// tracing. What the growth does with its letters (pages, caps, fresh starts,
// stops) needs few of them; the fields themselves are fuzz_glyph's.
constexpr std::size_t maxAskedLetters = 4;

// A font beyond this is passed over (its length field cannot say more); a name
// is cut after this many characters.
constexpr std::size_t maxFontBytes = std::size_t(64) << 10;
constexpr std::size_t maxNameCharacters = 64;
// Letters with ink drawn per name, at most: every character is read and boxed,
// the first of them drawn.
constexpr std::size_t maxDrawnLetters = 8;
// Letters asking for more work than this are boxed but not drawn, as in
// fuzz_glyph: up to the limit a field may take a tenth of a second natively.
constexpr double maxFuzzedWork = facegen::maxGlyphWork / 16;

bool kerningOrder(const fonts::KerningPair& a, const fonts::KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

bool strictlyAscending(const std::vector<fonts::KerningPair>& pairs)
{
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (!kerningOrder(pairs[i - 1], pairs[i]))
            return false;
    }
    return true;
}

bool strictlyAscending(const std::u32string& characters)
{
    for (std::size_t i = 1; i < characters.size(); ++i) {
        if (!(characters[i - 1] < characters[i]))
            return false;
    }
    return true;
}

/// A made letter as first seen in its generation: its box and a digest of its texels.
struct SeenLetter {
    fonts::GlyphRecord record;
    std::uint64_t texels = 0;
};

/// FNV-1a over the texels of a box, read from the page that holds it.
std::uint64_t texelDigest(const text::AtlasPage& page, int32_t width, const fonts::GlyphRecord& g)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int32_t row = g.atlasBottom; row < g.atlasTop; ++row) {
        const std::size_t at = (std::size_t(row - page.firstRow) * std::size_t(width) + std::size_t(g.atlasLeft)) * 4;
        const unsigned char* texel = page.rgba->data() + at;
        for (std::size_t k = 0; k < std::size_t(g.atlasRight - g.atlasLeft) * 4; ++k) {
            hash ^= texel[k];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

/// What the hand-overs of one growth have shown so far.
struct Watch {
    const text::NameLetters* names = nullptr;   ///< the list being grown
    std::uint64_t generation = ~std::uint64_t(0);
    std::map<char32_t, SeenLetter> seen;        ///< made letters of that generation
    std::map<std::u32string, const lettermaker::ShapedLayout*> layouts;   ///< shaped names laid out in it
    int handOvers = 0;                          ///< of this list
    int stopAt = 0;                             ///< raise the stop at this hand-over (0: never)
    bool finalSeen = false;                     ///< this list's final hand-over came
    std::atomic<bool>* stop = nullptr;
};

void checkGrownFace(const lettermaker::GrownFace& face, bool final, Watch& watch)
{
    const fonts::FontFace& own = face.face.record();
    const fonts::FontFace& record = face.record;
    require(record.glyphs == face.glyphs.data(), "the record reads the face's own glyph table");
    require(record.glyphCount == int32_t(face.glyphs.size()), "the record counts every glyph");
    require(face.glyphs.size() >= std::size_t(own.glyphCount) &&
                std::memcmp(face.glyphs.data(), own.glyphs, sizeof(fonts::GlyphRecord) * std::size_t(own.glyphCount)) ==
                    0,
            "the face's own table comes first, as it is");
    require(record.kerningCount == int32_t(face.kerning.size()) &&
                (face.kerning.empty() ? record.kerning == nullptr : record.kerning == face.kerning.data()),
            "the record reads the face's own kerning table");
    require(face.basePixels.rgba != nullptr && record.atlasWidth == face.basePixels.width &&
                face.basePixels.rgba->size() ==
                    std::size_t(face.basePixels.width) * std::size_t(face.basePixels.height) * 4,
            "the face's own atlas is there, as wide as the record's");
    require(record.atlasHeight == face.basePixels.height + text::pageRows(face.pages),
            "the record's atlas is the face's own and its pages");
    int32_t next = face.basePixels.height;
    for (const text::AtlasPage& page : face.pages) {
        require(page.firstRow == next && page.rows > 0, "pages follow one another from the face's own atlas");
        require(page.rgba != nullptr && page.rgba->size() == std::size_t(record.atlasWidth) * std::size_t(page.rows) * 4,
                "a page's pixels fill its rows");
        next = page.firstRow + page.rows;
    }
    require(face.cells != nullptr, "cells prepared");

    if (face.generation != watch.generation) {
        watch.generation = face.generation;
        watch.seen.clear();
        watch.layouts.clear();
    }
    std::set<uint32_t> madeCharacters;
    std::vector<const fonts::GlyphRecord*> boxes;
    for (std::size_t i = std::size_t(own.glyphCount); i < face.glyphs.size(); ++i) {
        const fonts::GlyphRecord& g = face.glyphs[i];
        require(madeCharacters.insert(g.codepoint).second, "a letter is made once");
        require(std::isfinite(g.advance) && std::isfinite(g.planeLeft) && std::isfinite(g.planeBottom) &&
                    std::isfinite(g.planeRight) && std::isfinite(g.planeTop),
                "a made letter's metrics are numbers");
        const bool ink = g.atlasRight != g.atlasLeft;
        const text::AtlasPage* holder = nullptr;
        if (ink) {
            require(g.atlasLeft >= 0 && g.atlasLeft < g.atlasRight && g.atlasRight <= record.atlasWidth &&
                        g.atlasBottom < g.atlasTop && g.atlasBottom >= face.basePixels.height &&
                        g.atlasTop <= record.atlasHeight,
                    "a made letter's box lies inside the atlas, above the face's own");
            int holders = 0;
            for (const text::AtlasPage& page : face.pages) {
                if (g.atlasBottom >= page.firstRow && g.atlasTop <= page.firstRow + page.rows) {
                    ++holders;
                    holder = &page;
                }
            }
            require(holders == 1, "a made letter's box lies inside one page");
            for (const fonts::GlyphRecord* other : boxes) {
                const bool apart = g.atlasRight < other->atlasLeft || other->atlasRight < g.atlasLeft ||
                                   g.atlasTop < other->atlasBottom || other->atlasTop < g.atlasBottom;
                require(apart, "made letters' boxes keep a clear texel between them");
            }
            boxes.push_back(&g);
        } else {
            require(g.atlasBottom == g.atlasTop, "a letter without ink has no box");
        }
        const std::uint64_t texels = holder != nullptr ? texelDigest(*holder, record.atlasWidth, g) : 0;
        const auto found = watch.seen.find(char32_t(g.codepoint));
        if (found == watch.seen.end()) {
            watch.seen.emplace(char32_t(g.codepoint), SeenLetter{g, texels});
        } else {
            require(std::memcmp(&found->second.record, &g, sizeof g) == 0,
                    "a made letter keeps its record within its generation");
            require(found->second.texels == texels, "a made letter keeps its texels within its generation");
        }
    }

    require(strictlyAscending(face.kerning), "kerning ascending by pair");
    require(strictlyAscending(face.pending), "pending ascending");
    require(strictlyAscending(face.missing), "missing ascending");
    for (char32_t c : face.pending) {
        require(!std::binary_search(face.missing.begin(), face.missing.end(), c), "pending and missing apart");
        require(madeCharacters.count(uint32_t(c)) == 0, "a pending letter is not made yet");
    }
    // A shaped name's layout draws glyphs of this face's table (or nothing), in the name's
    // clusters; once made, it stays as it is within its generation.
    for (const auto& entry : face.shaped) {
        const lettermaker::ShapedLayout* layout = entry.second.get();
        if (layout == nullptr)
            continue;
        for (const lettermaker::ShapedPlace& place : layout->glyphs) {
            require(place.record >= -1 && place.record < record.glyphCount, "a shaped glyph draws a glyph of the table");
            require(place.cluster < entry.first.size(), "a shaped glyph's cluster lies in its name");
            require(std::isfinite(place.x) && std::isfinite(place.y), "a shaped glyph's place is a number");
        }
        const auto seen = watch.layouts.find(entry.first);
        if (seen == watch.layouts.end())
            watch.layouts.emplace(entry.first, layout);
        else
            require(seen->second == layout, "a shaped name keeps its layout within its generation");
    }
    if (final) {
        require(face.pending.empty(), "the final hand-over has nothing pending");
        // Every name is drawn: shaped, its layout made; else each letter it needs from the
        // table or known missing.
        for (const std::u32string& name : watch.names->names) {
            bool shapes = false;
            const lettermaker::ShapedLayout* layout = lettermaker::shapedLayoutOf(&face, name, shapes);
            if (shapes) {
                require(layout != nullptr, "a shaped name is laid out once its glyphs are made");
                continue;
            }
            for (char32_t c : name) {
                if (!text::mayNeedLetter(c) || c == 0x00A0)
                    continue;
                const bool inOwnTable = std::any_of(own.glyphs, own.glyphs + own.glyphCount,
                                                    [&](const fonts::GlyphRecord& g) { return g.codepoint == uint32_t(c); });
                require(inOwnTable || madeCharacters.count(uint32_t(c)) != 0 ||
                            std::binary_search(face.missing.begin(), face.missing.end(), c),
                        "every letter the names need is drawn or known missing");
            }
        }
        watch.finalSeen = true;
    }
}

/// How many letters the face may make for `names`: the characters its own table lacks,
/// and every character of a name that must be shaped (the shaper's glyphs are made by
/// index, the face's own letters among them).
std::size_t lettersAsked(const fonts::FontFace& face, const std::vector<std::u32string>& names)
{
    std::set<char32_t> asked;
    for (const std::u32string& name : names) {
        const bool shaped = facegen::needsShaping(name);
        for (char32_t c : name) {
            if (text::isControl(c))
                continue;
            const bool own = std::any_of(face.glyphs, face.glyphs + face.glyphCount,
                                         [&](const fonts::GlyphRecord& g) { return g.codepoint == uint32_t(c); });
            if (shaped || (!own && !text::inEveryFace(c)))
                asked.insert(c);
        }
    }
    return asked.size();
}

void growBuiltIn(int faceIndex, const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size - 2 > maxNamesBytes)
        return;
    const std::uint8_t options = data[0];
    const std::uint8_t rowsByte = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    // The lists, decoded and split as the "Names" control's text is.
    std::vector<std::shared_ptr<const text::NameLetters>> lists;
    std::vector<std::u32string> allNames;
    const fonts::FontFace& own = fonts::fontFace(faceIndex);
    std::size_t from = 0;
    while (from <= text.size() && int(lists.size()) < maxLists) {
        std::size_t end = text.find('\0', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::u32string decoded = text::decodeUtf8(text.substr(from, end - from));
        if (options & 0x20)
            decoded = text::toUpper(decoded);
        std::vector<std::u32string> names;
        lettora::splitNames(decoded, names);
        require(!names.empty(), "a names text gives a name");
        std::shared_ptr<const text::NameLetters> letters = text::nameLetters(names);
        if (letters != nullptr) {
            require(!letters->characters.empty() && !letters->names.empty(), "letters beyond ASCII with their names");
            require(std::none_of(letters->characters.begin(), letters->characters.end(), text::isControl),
                    "no letter is asked for a control");
            lists.push_back(letters);
            allNames.insert(allNames.end(), letters->names.begin(), letters->names.end());
        }
        from = end + 1;
    }
    if (lists.empty() || lettersAsked(own, allNames) > maxAskedLetters)
        return;

    // The rows the face may grow to: all it may have, a few pages, one short page, none.
    const int32_t ownRows = own.atlasHeight;
    int32_t maxRows = lettermaker::maxGrownAtlasRows;
    switch (options & 3) {
    case 1: maxRows = ownRows + 4 * int32_t(rowsByte); break;
    case 2: maxRows = ownRows + 64; break;
    case 3: maxRows = ownRows; break;
    default: break;
    }

    // The letter maker keeps one for the process; one per input keeps inputs apart (and
    // what it remembers from counting as a leak to libFuzzer, which would run each input twice).
    lettermaker::ReportedNames reported;
    lettermaker::FaceGrowth growth(lettermaker::FaceChoice::ofBuiltIn(faceIndex), reported, maxRows);
    require(growth.face().builtIn == faceIndex, "the growth grows the face it was given");
    std::atomic<bool> stop{false};
    Watch watch;
    watch.stop = &stop;
    watch.stopAt = (options >> 2) & 7;
    const lettermaker::HandOver handOver = [&](std::shared_ptr<const lettermaker::GrownFace> face, bool final) {
        require(face != nullptr, "a hand-over hands a face");
        require(face->face == growth.face(), "a hand-over hands the face grown");
        require(!watch.finalSeen, "nothing is handed over after the final face");
        checkGrownFace(*face, final, watch);
        if (++watch.handOvers == watch.stopAt)
            stop.store(true);
    };
    for (const std::shared_ptr<const text::NameLetters>& letters : lists) {
        watch.names = letters.get();
        watch.handOvers = 0;
        watch.finalSeen = false;
        stop.store(false);
        const bool done = growth.grow(*letters, stop, handOver);
        require(done == watch.finalSeen, "a growth that ends hands over its final face");
        if (!done) {
            // Stopped: served again as the maker serves an order it stopped, to its end.
            require(watch.stopAt > 0, "nothing stops a growth but the flag");
            watch.stopAt = 0;
            watch.handOvers = 0;
            stop.store(false);
            require(growth.grow(*letters, stop, handOver) && watch.finalSeen, "a stopped growth carries on");
        }
    }
}

void letterFont(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return;
    const std::uint8_t options = data[0];
    const std::size_t fontSize = std::min<std::size_t>(std::size_t(data[1]) | std::size_t(data[2]) << 8, size - 3);
    if (fontSize > maxFontBytes)
        return;
    const std::uint8_t* font = data + 3;
    std::u32string name = text::decodeUtf8(reinterpret_cast<const char*>(font + fontSize), size - 3 - fontSize);
    if (name.size() > maxNameCharacters)
        name.resize(maxNameCharacters);

    facegen::FaceScale scale;
    if (!(options & 1)) {
        scale.emTexels /= 4;
        scale.range /= 4;
    }
    std::string error;
    std::unique_ptr<facegen::LetterFont> letters = facegen::LetterFont::open(font, fontSize, scale, error);
    if (letters == nullptr) {
        require(!error.empty(), "a refused font gives a reason");
        return;
    }
    require(letters->scale().emTexels == scale.emTexels && letters->scale().range == scale.range,
            "letters are made at the scale asked for");

    std::set<char32_t> prepared;
    std::size_t drawn = 0;
    for (char32_t c : name) {
        if (!prepared.insert(c).second)
            continue;
        facegen::PreparedLetter letter;
        std::string reason;
        if (!letters->prepare(c, letter, reason)) {
            require(!reason.empty(), "a refused letter gives a reason");
            continue;
        }
        require(letter.codepoint == c, "a letter is the character asked for");
        require(std::isfinite(letter.advance), "a letter's advance is a number");
        if (!letter.ink)
            continue;
        const facegen::GlyphBox& box = letter.box;
        require(box.frame.width > 0 && box.frame.height > 0 && box.frame.width <= facegen::maxGlyphBoxSide &&
                    box.frame.height <= facegen::maxGlyphBoxSide,
                "a letter's box within the atlas limits");
        require(std::isfinite(box.planeLeft) && std::isfinite(box.planeBottom) && std::isfinite(box.planeRight) &&
                    std::isfinite(box.planeTop) && box.planeLeft <= box.planeRight && box.planeBottom <= box.planeTop,
                "a letter's plane box is a box");
        if (drawn == maxDrawnLetters || facegen::glyphWork(letter.shape, letter.box) > maxFuzzedWork)
            continue;
        ++drawn;
        const int width = box.frame.width;
        const int height = box.frame.height;
        facegen::LetterImage image;
        letters->draw(letter, image);
        require(image.width == width && image.height == height, "a letter's image is its box");
        require(image.rgba.size() == std::size_t(width) * std::size_t(height) * 4, "a letter's texels fill its image");
        require(letter.shape.contours.empty(), "drawing uses the outline up");
    }

    // A name that must be shaped: the shaper's glyphs read by index, as a face makes them.
    if (facegen::needsShaping(name)) {
        facegen::ShapedName shaped;
        letters->shape(name, shaped);
        std::size_t glyphsInRuns = 0;
        for (const facegen::NameRun& run : shaped.runs) {
            require(run.firstGlyph + run.glyphCount <= shaped.glyphs.size() &&
                        run.firstCharacter + run.characterCount <= name.size(),
                    "a shaped run lies in its name and its glyphs");
            glyphsInRuns += run.glyphCount;
        }
        require(glyphsInRuns == shaped.glyphs.size(), "every shaped glyph belongs to one run");
        std::set<uint32_t> read;
        for (const facegen::NameGlyph& g : shaped.glyphs) {
            require(g.cluster < name.size(), "a shaped glyph's cluster lies in the name");
            if (g.glyph == 0 || !read.insert(g.glyph).second)
                continue;
            facegen::PreparedLetter letter;
            std::string reason;
            if (!letters->prepareGlyph(g.glyph, letter, reason)) {
                require(!reason.empty(), "a refused glyph gives a reason");
                continue;
            }
            require(letter.codepoint == facegen::shapedGlyphKey(g.glyph), "a shaped glyph is kept under its key");
            if (!letter.ink || drawn == maxDrawnLetters ||
                facegen::glyphWork(letter.shape, letter.box) > maxFuzzedWork)
                continue;
            ++drawn;
            facegen::LetterImage image;
            const int width = letter.box.frame.width;
            const int height = letter.box.frame.height;
            letters->draw(letter, image);
            require(image.width == width && image.height == height &&
                        image.rgba.size() == std::size_t(width) * std::size_t(height) * 4,
                    "a shaped glyph's image is its box");
        }
    }

    // The name's neighbouring pairs, each once, as a face kerns its made letters.
    std::vector<facegen::CharacterPair> pairs;
    std::set<facegen::CharacterPair> requested;
    for (std::size_t k = 1; k < name.size(); ++k) {
        if (requested.insert({name[k - 1], name[k]}).second)
            pairs.emplace_back(name[k - 1], name[k]);
    }
    const std::vector<fonts::KerningPair> kerning = letters->kerning(pairs);
    require(strictlyAscending(kerning), "kerning ascending by pair");
    for (const fonts::KerningPair& pair : kerning) {
        require(requested.count({char32_t(pair.first), char32_t(pair.second)}) != 0, "only pairs asked for are kerned");
        require(std::isfinite(pair.adjustment) && pair.adjustment != 0.0f, "a kerned pair changes the advance");
    }
    std::atomic<bool> stopped{true};
    require(letters->kerning(pairs, &stopped).empty(), "a stopped kerning reads nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t choice = data[0] % (builtInFaces + 1);
    if (choice == fontFileChoice)
        letterFont(data + 1, size - 1);
    else
        growBuiltIn(choice, data + 1, size - 1);
    return 0;
}
