#pragma once
// One face growing the letters an instance's names need, on the letter
// maker's thread. Each call takes the names as they are now: the characters
// the face's own table lacks are read and boxed first, in the order the names
// use them, so that which ones the face cannot draw is known at once and the
// atlas's pages are laid out; then their fields are made in that order, the
// first name's letters first. A name in a script that must be shaped is laid
// out whole by the shaper with the face's font, when the font has its
// letters, and the glyphs the shaper picks are made by index (the shaper's
// joining forms, conjuncts and marks); otherwise its letters are made one by
// one like any other, and those the font lacks show as "?". What was made stays for the next call (a new
// list, or the same one after a stop), until the pages are full and the names
// need room that letters of earlier lists take: then the face starts over.

#include "facegen/facegen.h"
#include "letter_maker/face_choice.h"
#include "letter_maker/grown_face.h"
#include "letter_maker/page_shelves.h"
#include "text/name_letters.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lettermaker {

/// Rows of a face's atlas with its pages, at most: the largest texture every
/// OpenGL 4.1 driver takes.
constexpr int32_t maxGrownAtlasRows = facegen::maxAtlasRows;

/// How often a face still being made is handed over, at most.
constexpr std::chrono::milliseconds handOverInterval{100};

/// Names whose missing letters get a log line each, per list; the rest are counted in one.
constexpr std::size_t namesReportedEach = 8;

/// The names whose missing letters were logged, for every instance of the process: each
/// name gets its line once per face, however many instances show it. Remembers the
/// newest lines only. The letter maker's thread only.
class ReportedNames {
public:
    /// True the first time `name` is reported for `face`.
    bool firstTime(const std::string& face, const std::u32string& name);

private:
    std::unordered_set<std::string> lines;   ///< face and name of every line remembered
    std::deque<std::string> order;           ///< the same, oldest first
};

/// Names remembered as reported, at most.
constexpr std::size_t reportedNamesRemembered = 512;

/// Takes a grown face as it is now; `final` once nothing is pending.
using HandOver = std::function<void(std::shared_ptr<const GrownFace> face, bool final)>;

/// The letters made for one face.
class FaceGrowth {
public:
    /// Starts growing `face` (opening its font happens on the first call of grow);
    /// missing letters are logged once per name as `reported` remembers them. The
    /// atlas with its pages stays within `maxRows`.
    FaceGrowth(FaceChoice face, ReportedNames& reported, int32_t maxRows = maxGrownAtlasRows);
    ~FaceGrowth();
    FaceGrowth(const FaceGrowth&) = delete;
    FaceGrowth& operator=(const FaceGrowth&) = delete;

    /// The face it grows.
    const FaceChoice& face() const { return face_; }

    /// Makes the letters `names` need, handing the face over when their letters
    /// are known, at most every handOverInterval while fields are made, and as
    /// a final face when none is pending. False when `stop` ended it early
    /// (what was made stays). Allocation failures throw std::bad_alloc.
    bool grow(const text::NameLetters& names, const std::atomic<bool>& stop, const HandOver& handOver);

    /// Letters made so far in this generation (for tests and benchmarks).
    std::size_t madeCount() const { return made_.size(); }

private:
    /// What is known of a character the face's own table lacks.
    enum class State {
        made,      ///< in the pages (or drawing nothing)
        pending,   ///< placed, its field not made yet
        missing,   ///< no font of the face has it
        noRoom,    ///< the pages are full
    };

    /// A letter read and placed, its field not made yet.
    struct Pending {
        facegen::PreparedLetter letter;  ///< its outline and box
        ShelfPlace place;                ///< where its field goes
    };

    /// One page's pixels as the thread writes them.
    struct Page {
        PageSpan span;                                            ///< its rows
        std::vector<unsigned char> rgba;                          ///< written here
        std::shared_ptr<const std::vector<unsigned char>> handed; ///< the copy last handed over; null once written again
    };

    /// A name the face shapes: the shaper's glyphs, and its layout once they are made.
    struct ShapedPlan {
        facegen::ShapedName shaped;                   ///< glyph indices and positions, font units
        std::shared_ptr<const ShapedLayout> layout;   ///< null until every glyph is made
    };

    bool openFont();
    void startOver();
    /// Shapes every name of `names` that needs it and the font can draw, reading and
    /// placing the glyphs the shaper picks; false when stopped.
    bool planShaping(const text::NameLetters& names, const std::atomic<bool>& stop, std::size_t& overCap);
    /// Reads, boxes and places one letter under `key` (a character or a glyph's key).
    void prepareKey(char32_t key, bool glyph, std::size_t& overCap);
    /// Lays out every shaped name whose glyphs are all made.
    void completeLayouts();
    /// Calls `use` with every key the names need beyond the face's own table, in the
    /// names' order (each name's characters, or its shaped glyphs).
    template <typename Use> void forEachKey(const text::NameLetters& names, Use use) const;
    /// Reads and places every character of `names` not known yet; false when stopped.
    bool learn(const text::NameLetters& names, const std::atomic<bool>& stop, std::size_t& overCap);
    bool usesOnlyNames(const text::NameLetters& names) const;
    void orderPending(const text::NameLetters& names);
    /// How many of the first pending letters make up the names' first name; 0 when it has none.
    std::size_t firstNamePending(const text::NameLetters& names) const;
    void kernNewPairs(const text::NameLetters& names, const std::atomic<bool>& stop);
    void reportMissing(const text::NameLetters& names, std::size_t overCap);
    void drawPending(std::size_t index);
    fonts::GlyphRecord recordOf(const facegen::PreparedLetter& letter, const ShelfPlace* place) const;
    std::shared_ptr<const GrownFace> snapshot();
    bool baseHas(char32_t c) const;
    bool known(char32_t c, State state) const;

    FaceChoice face_;                                   ///< the face grown
    const fonts::FontFace& base_;                       ///< its own record
    text::AtlasPixels basePixels_;                      ///< its own atlas, decoded
    std::shared_ptr<text::GlyphCells> baseCells_;       ///< its own atlas's cells, which every grown face shares
    std::u32string baseCharacters_;                     ///< its own table's characters, ascending
    bool fontTried_ = false;                            ///< opening the font was tried
    std::unique_ptr<facegen::LetterFont> font_;         ///< null when it could not be opened
    uint64_t generation_ = 0;                           ///< counts fresh starts
    std::unordered_map<char32_t, State> known_;         ///< every character looked at
    std::vector<fonts::GlyphRecord> made_;              ///< records of the letters made, in the order made
    std::unordered_map<char32_t, int32_t> madeIndex_;   ///< each made letter's entry in the grown table
    std::unordered_map<std::u32string, ShapedPlan> plans_;   ///< the names the face shapes
    std::unordered_set<std::u32string> unshaped_;       ///< names that need shaping but the font cannot shape
    std::vector<Pending> pending_;                      ///< letters placed, fields to make, in the order to make them
    std::unique_ptr<PageShelves> shelves_;              ///< where letters go
    std::vector<Page> pages_;                           ///< their pixels
    std::vector<fonts::KerningPair> kerning_;           ///< pairs with a made letter, ascending
    std::unordered_set<uint64_t> kerned_;               ///< pairs already read
    ReportedNames& reported_;                           ///< names whose missing letters were logged
    const int32_t maxRows_;                             ///< the atlas's rows with its pages, at most
    bool capReported_ = false;                          ///< the full atlas was logged in this generation
};

} // namespace lettermaker
