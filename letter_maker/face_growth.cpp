/*
 * Grows a face with the letters that names need and its atlas lacks, handing over complete,
 * self-contained snapshots as the work goes on. A call of grow first decides every new letter or
 * shaped glyph (made, pending, missing or without room), then orders the pending ones, reads
 * kerning, reports what cannot be drawn and hands over a first snapshot. It then draws the pending
 * letters into atlas pages, with further snapshots on the way. Decisions, pages, kerning and
 * layouts persist between calls, so a stopped call is taken up by the next one; startOver drops
 * them together, because they refer to each other by index.
 */
#include "letter_maker/face_growth.h"

#include "gl/diagnostics.h"
#include "host_file/file_problem.h"
#include "text/face_cache.h"
#include "text/font_atlas.h"
#include "text/unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace lettermaker {

namespace {

constexpr char32_t noBreakSpace = 0x00A0;

// Both merges of kerning pairs, in kernNewPairs and in snapshot, use this order, and each needs
// its two inputs already sorted by it.
bool kerningOrder(const fonts::KerningPair& a, const fonts::KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// Each character keeps its full 32 bits, so two different pairs never share a key: A then V gives
// 0x0000004100000056, V then A gives 0x0000005600000041.
uint64_t pairKey(char32_t first, char32_t second)
{
    return (uint64_t(first) << 32) | uint64_t(second);
}

/// "Ł (U+0141)" for a log line.
std::string characterName(char32_t c)
{
    // The longest text is "U+" with eight hex digits and the terminator, 11 bytes.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return hostfile::printable(text::encodeUtf8(std::u32string(1, c))) + " (" + code + ")";
}

} // namespace

// The set answers whether a line was seen and the queue remembers its age; both hold the same
// keys. When the queue is full the oldest key leaves both, so that name counts as new if it comes
// again. The line feed separates the face from the name within the key.
bool ReportedNames::firstTime(const std::string& face, const std::u32string& name)
{
    std::string key = face + '\n' + text::encodeUtf8(name);
    if (!lines.insert(key).second)
        return false;
    if (order.size() == reportedNamesRemembered) {
        lines.erase(order.front());
        order.pop_front();
    }
    order.push_back(std::move(key));
    return true;
}

FaceGrowth::FaceGrowth(FaceChoice face, ReportedNames& reported, int32_t maxRows)
    : face_(std::move(face)), base_(face_.record()), reported_(reported), maxRows_(maxRows)
{
    for (int32_t i = 0; i < base_.glyphCount; ++i)
        baseCharacters_.push_back(char32_t(base_.glyphs[i].codepoint));
    // baseHas looks letters up by binary search, which needs them sorted.
    std::sort(baseCharacters_.begin(), baseCharacters_.end());
}

FaceGrowth::~FaceGrowth() = default;

bool FaceGrowth::baseHas(char32_t c) const
{
    // The layout draws a no-break space as a space.
    return c == noBreakSpace || std::binary_search(baseCharacters_.begin(), baseCharacters_.end(), c);
}

bool FaceGrowth::known(char32_t c, State state) const
{
    const auto found = known_.find(c);
    return found != known_.end() && found->second == state;
}

// The font is tried once for the lifetime of this object, and a failure is remembered as well.
// That way the bytes are not fetched again for each letter, and the diagnostic appears once.
bool FaceGrowth::openFont()
{
    if (fontTried_)
        return font_ != nullptr;
    fontTried_ = true;
    FontBytes bytes;
    std::string problem;
    if (fontBytesOf(face_, bytes, problem))
        font_ = facegen::LetterFont::open(bytes.data, bytes.size, scaleOf(base_), problem);
    if (font_ == nullptr) {
        gl::reportDiagnostic("[QorFX] letters beyond the face \"" + hostfile::printable(face_.displayName()) +
                             "\" cannot be made: " + problem + "; they show as \"?\"\n");
    }
    return font_ != nullptr;
}

// Needs basePixels_ set, since the shelves are sized from it. Everything that holds a glyph index
// or a place in a page goes at once: a layout or index left behind would point at other glyphs.
// The opened font stays, and snapshots handed over before keep their own data. The new generation
// number tells them apart from later ones.
void FaceGrowth::startOver()
{
    ++generation_;
    known_.clear();
    made_.clear();
    pending_.clear();
    pages_.clear();
    kerning_.clear();
    kerned_.clear();
    madeIndex_.clear();
    plans_.clear();
    unshaped_.clear();
    capReported_ = false;
    shelves_ = std::make_unique<PageShelves>(basePixels_.width, basePixels_.height, maxRows_);
}

// Decides one key for good, until startOver: the callers skip a key already in known_. With
// `glyph` set the key stands for a glyph of the font, else for a character.
void FaceGrowth::prepareKey(char32_t key, bool glyph, std::size_t& overCap)
{
    facegen::PreparedLetter letter;
    std::string reason;
    // The mask drops the key's top bit before the font sees it: 0x80000025 asks for glyph 0x25,
    // which is 37.
    const bool read = basePixels_.rgba != nullptr && openFont() &&
                      (glyph ? font_->prepareGlyph(uint32_t(key & 0x7FFFFFFFu), letter, reason)
                             : font_->prepare(key, letter, reason));
    if (!read) {
        known_[key] = State::missing;
        return;
    }
    // A letter without ink, such as a space, has nothing to draw and takes no room in the atlas.
    // Its record carries just the advance, so it counts as made at once.
    if (!letter.ink) {
        // Snapshots list the face's own glyphs first and the made ones after them. With 95 own
        // glyphs and 3 made, the next index is 98; it must be taken before the record is appended.
        madeIndex_[key] = base_.glyphCount + int32_t(made_.size());
        made_.push_back(recordOf(letter, nullptr));
        known_[key] = State::made;
        return;
    }
    ShelfPlace place;
    // A refusal is remembered like any other outcome, so overCap counts a letter just in the call
    // that found no room for it.
    if (!shelves_->place(letter.box.frame.width, letter.box.frame.height, place)) {
        known_[key] = State::noRoom;
        ++overCap;
        return;
    }
    // Placing may have opened a page on the shelves. The pixel pages follow by index, because
    // drawPending uses the place's page number on pages_. They start as zeros, four bytes a texel:
    // 256 texels by 64 rows take 65536 bytes.
    while (pages_.size() < shelves_->pages().size()) {
        Page page;
        page.span = shelves_->pages()[pages_.size()];
        page.rgba.assign(std::size_t(basePixels_.width) * std::size_t(page.span.rows) * 4, 0);
        pages_.push_back(std::move(page));
    }
    pending_.push_back(Pending{std::move(letter), place});
    known_[key] = State::pending;
}

// Returns false only when stopped. The flag is looked at between names, never inside one, so a
// name in plans_ has all its glyphs decided and a stopped name is simply not there yet.
bool FaceGrowth::planShaping(const text::NameLetters& names, const std::atomic<bool>& stop, std::size_t& overCap)
{
    for (const std::u32string& name : names.names) {
        if (!facegen::needsShaping(name) || plans_.count(name) != 0 || unshaped_.count(name) != 0)
            continue;
        if (stop.load())
            return false;
        ShapedPlan plan;
        if (basePixels_.rgba != nullptr && openFont())
            font_->shape(name, plan.shaped);
        // A font without any letter of the name is no better shaped: the name is drawn
        // letter by letter, each as "?", as any name the face cannot draw.
        const std::vector<facegen::NameGlyph>& glyphs = plan.shaped.glyphs;
        const bool anyDrawn = std::any_of(glyphs.begin(), glyphs.end(),
                                          [](const facegen::NameGlyph& g) { return g.glyph != 0; });
        // Remembered so that later calls do not shape the name again; learn then takes it
        // character by character.
        if (!anyDrawn) {
            unshaped_.insert(name);
            continue;
        }
        // The letters the font lacks show as "?" where the shaper put its missing glyph,
        // and are named in the log as any missing letter.
        for (const facegen::NameGlyph& g : glyphs) {
            if (g.glyph != 0)
                continue;
            // Finds where this glyph's characters end: at the nearest greater cluster, or at the
            // end of the name. With clusters 0, 2 and 5 in a name of 6 characters, the glyph at 2
            // covers characters 2 to 4. All glyphs are searched, so this does not depend on their
            // order, which may run right to left.
            uint32_t end = uint32_t(name.size());
            for (const facegen::NameGlyph& other : glyphs) {
                if (other.cluster > g.cluster && other.cluster < end)
                    end = other.cluster;
            }
            for (uint32_t i = g.cluster; i < end; ++i) {
                // A cluster can mix characters the font has with ones it lacks, so each is asked
                // about and only the lacking ones are marked. The font is open here, since a drawn
                // glyph can only come from its shaping.
                if (!font_->hasCharacter(name[i]) && known_.count(name[i]) == 0)
                    known_[name[i]] = State::missing;
            }
        }
        for (const facegen::NameGlyph& g : plan.shaped.glyphs) {
            const char32_t key = facegen::shapedGlyphKey(g.glyph);
            if (known_.count(key) == 0)
                prepareKey(key, true, overCap);
        }
        plans_.emplace(name, std::move(plan));
    }
    return true;
}

// Shaping goes first because a name with a plan needs glyphs of the font instead of its single
// characters, which are then skipped. When stopped it returns false and keeps what it has decided,
// so the next call goes on from there.
bool FaceGrowth::learn(const text::NameLetters& names, const std::atomic<bool>& stop, std::size_t& overCap)
{
    overCap = 0;
    if (!planShaping(names, stop, overCap))
        return false;
    for (const std::u32string& name : names.names) {
        if (plans_.count(name) != 0)
            continue;
        for (char32_t c : name) {
            if (!text::mayNeedLetter(c) || baseHas(c) || known_.count(c) != 0)
                continue;
            if (stop.load())
                return false;
            prepareKey(c, false, overCap);
        }
    }
    return true;
}

// Visits the keys a name is drawn with, by the same rule as learn: the glyphs of its plan, else
// the characters the face lacks. A key comes once for each use, in name order, so callers that
// count or rank must deal with repeats.
template <typename Use> void FaceGrowth::forEachKey(const text::NameLetters& names, Use use) const
{
    for (const std::u32string& name : names.names) {
        const auto plan = plans_.find(name);
        if (plan != plans_.end()) {
            for (const facegen::NameGlyph& g : plan->second.shaped.glyphs)
                use(facegen::shapedGlyphKey(g.glyph));
            continue;
        }
        for (char32_t c : name) {
            if (text::mayNeedLetter(c) && !baseHas(c))
                use(c);
        }
    }
}

// Lays out each shaped name once, as soon as none of its glyphs is pending; until then its layout
// stays null. A finished layout is shared by later snapshots and not touched again, which holds
// because glyph indices are stable until startOver, and that drops the plans too.
void FaceGrowth::completeLayouts()
{
    const fonts::GlyphRecord* ownQuestion = text::findGlyphIn(base_.glyphs, base_.glyphCount, U'?');
    // The index is -1 when the face has no question mark of its own.
    const int32_t question = ownQuestion != nullptr ? int32_t(ownQuestion - base_.glyphs) : -1;
    const double unitsPerEm = font_ != nullptr ? font_->unitsPerEm() : 1.0;
    for (auto& entry : plans_) {
        ShapedPlan& plan = entry.second;
        if (plan.layout != nullptr)
            continue;
        const bool ready = std::none_of(plan.shaped.glyphs.begin(), plan.shaped.glyphs.end(),
                                        [&](const facegen::NameGlyph& g) {
                                            return known(facegen::shapedGlyphKey(g.glyph), State::pending);
                                        });
        if (!ready)
            continue;
        auto layout = std::make_shared<ShapedLayout>();
        layout->rightToLeft = plan.shaped.rightToLeft;
        double pen = 0;
        const std::vector<facegen::NameGlyph>& glyphs = plan.shaped.glyphs;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const facegen::NameGlyph& g = glyphs[i];
            ShapedPlace place;
            const auto made = madeIndex_.find(facegen::shapedGlyphKey(g.glyph));
            // A glyph refused (too complex) or without room shows as the face's "?".
            place.record = made != madeIndex_.end() ? made->second : question;
            // The pen adds up in font units and is divided only here, so rounding to float does
            // not build up along the name. With the pen at 1200, an offset of 50 and 1000 units
            // per em, x is 1.25 em.
            place.x = float((pen + g.xOffset) / unitsPerEm);
            place.y = float(g.yOffset / unitsPerEm);
            place.cluster = g.cluster;
            place.spacingBefore = i > 0 && facegen::letterSpacingAllowed(entry.first, glyphs[i - 1], g);
            layout->glyphs.push_back(place);
            pen += g.xAdvance;
        }
        plan.layout = std::move(layout);
    }
}

// True when every letter made or pending is used by these names. Starting over would then free no
// room, so grow does it only when this is false.
bool FaceGrowth::usesOnlyNames(const text::NameLetters& names) const
{
    std::unordered_set<char32_t> used;
    forEachKey(names, [&](char32_t key) { used.insert(key); });
    for (const fonts::GlyphRecord& record : made_) {
        if (used.count(char32_t(record.codepoint)) == 0)
            return false;
    }
    for (const Pending& each : pending_) {
        if (used.count(each.letter.codepoint) == 0)
            return false;
    }
    return true;
}

void FaceGrowth::orderPending(const text::NameLetters& names)
{
    // The names' order of first use: the first name's letters are made first.
    constexpr std::size_t unused = std::numeric_limits<std::size_t>::max();
    std::unordered_map<char32_t, std::size_t> rank;
    // Each pending letter gets an entry here, so the lookups in the sort below never insert.
    // Letters these names do not use keep the largest rank and go last, in the order they had.
    for (const Pending& each : pending_)
        rank.emplace(each.letter.codepoint, unused);
    std::size_t next = 0;
    // Only a letter's first use sets its rank. If the names need Ł Ó and then Ó Ż, the ranks are
    // 0, 1 and 2.
    forEachKey(names, [&](char32_t key) {
        const auto found = rank.find(key);
        if (found != rank.end() && found->second == unused)
            found->second = next++;
    });
    std::stable_sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
        return rank[a.letter.codepoint] < rank[b.letter.codepoint];
    });
}

// Counts the pending letters to draw before the first name is complete; relies on orderPending
// having run. The result is 0 when that name waits for nothing.
std::size_t FaceGrowth::firstNamePending(const text::NameLetters& names) const
{
    // The pending letters come in the names' order of first use: those of the first name
    // that needs letters (the list's first unless that one is plain ASCII) come first.
    std::unordered_set<char32_t> first;
    text::NameLetters one;
    if (!names.names.empty())
        one.names.push_back(names.names.front());
    forEachKey(one, [&](char32_t key) {
        if (known(key, State::pending))
            first.insert(key);
    });
    std::size_t count = 0;
    while (count < pending_.size() && first.count(pending_[count].letter.codepoint) != 0)
        ++count;
    // Equal only if all of the first name's pending letters stand at the front of the list.
    return count == first.size() ? count : 0;
}

// Asks the font for pairs with at least one grown letter; pairs within the face are left to its
// own kerning table. Both letters must be drawable, and kerned_ lets each pair be read once
// however often the names repeat it. Runs after learn, whose decisions it goes by.
void FaceGrowth::kernNewPairs(const text::NameLetters& names, const std::atomic<bool>& stop)
{
    auto grown = [&](char32_t c) { return known(c, State::made) || known(c, State::pending); };
    auto drawn = [&](char32_t c) { return text::inEveryFace(c) || baseHas(c) || grown(c); };
    std::vector<facegen::CharacterPair> fresh;
    for (const std::u32string& name : names.names) {
        if (plans_.count(name) != 0)
            continue;   // the shaper kerns a shaped name itself
        for (std::size_t k = 1; k < name.size(); ++k) {
            const char32_t a = name[k - 1];
            const char32_t b = name[k];
            if (!(grown(a) || grown(b)) || !drawn(a) || !drawn(b))
                continue;
            if (kerned_.insert(pairKey(a, b)).second)
                fresh.emplace_back(a, b);
        }
    }
    if (fresh.empty() || !openFont())
        return;
    std::vector<fonts::KerningPair> found = font_->kerning(fresh, &stop);
    if (stop.load()) {
        // Read again, whole, when the names are served next.
        for (const facegen::CharacterPair& pair : fresh)
            kerned_.erase(pairKey(pair.first, pair.second));
        return;
    }
    const std::size_t before = kerning_.size();
    kerning_.insert(kerning_.end(), found.begin(), found.end());
    // Old and new pairs are each sorted runs, so merging keeps the whole in kerningOrder without a
    // full sort. This relies on the font returning its pairs in that order.
    std::inplace_merge(kerning_.begin(), kerning_.begin() + std::ptrdiff_t(before), kerning_.end(), kerningOrder);
}

// Names the characters the font lacks, name by name; letters without room are reported as a count
// for the atlas instead.
void FaceGrowth::reportMissing(const text::NameLetters& names, std::size_t overCap)
{
    const std::string faceName = hostfile::printable(face_.displayName());
    // A built-in face carries the alphabets of its source font; other scripts need a font that has them.
    const std::string remedy = face_.file == nullptr ? "; a font file that has them (\"Font File\") shows them" : "";
    std::size_t logged = 0;
    std::size_t more = 0;
    std::u32string missing;
    for (const std::u32string& name : names.names) {
        missing.clear();
        for (char32_t c : name) {
            if (known(c, State::missing) && missing.find(c) == std::u32string::npos)
                missing.push_back(c);
        }
        // Asked before the limit below, so a name that is merely counted is remembered as well and
        // does not get a line of its own in the next call.
        if (missing.empty() || !reported_.firstTime(faceName, name))
            continue;
        if (logged == namesReportedEach) {
            ++more;
            continue;
        }
        ++logged;
        std::string letters;
        for (char32_t c : missing)
            letters += (letters.empty() ? "" : ", ") + characterName(c);
        gl::reportDiagnostic("[QorFX] the name \"" + hostfile::printable(text::encodeUtf8(name)) +
                             "\" has letters the face \"" + faceName + "\" cannot draw: " + letters +
                             "; they show as \"?\"" + remedy + "\n");
    }
    if (more > 0)
        gl::reportDiagnostic("[QorFX] " + std::to_string(more) + " more names have letters the face \"" + faceName +
                             "\" cannot draw; they show as \"?\"\n");
    // Said once until startOver clears the flag, however many lists overflow the same atlas.
    if (overCap > 0 && !capReported_) {
        capReported_ = true;
        gl::reportDiagnostic("[QorFX] the atlas of the face \"" + faceName + "\" is full (" +
                             std::to_string(maxRows_) + " rows): " + std::to_string(overCap) +
                             " letters the names need show as \"?\"\n");
    }
}

fonts::GlyphRecord FaceGrowth::recordOf(const facegen::PreparedLetter& letter, const ShelfPlace* place) const
{
    fonts::GlyphRecord r{};
    r.codepoint = uint32_t(letter.codepoint);
    r.advance = float(letter.advance);
    // Without a place the boxes stay zero, which marks a glyph that advances the pen and draws
    // nothing.
    if (place == nullptr)
        return r;
    r.planeLeft = float(letter.box.planeLeft);
    r.planeBottom = float(letter.box.planeBottom);
    r.planeRight = float(letter.box.planeRight);
    r.planeTop = float(letter.box.planeTop);
    r.atlasLeft = place->left;
    r.atlasBottom = place->bottom;
    // Right and top are exclusive: a frame 24 texels wide placed at 10 ends at 34.
    r.atlasRight = place->left + letter.box.frame.width;
    r.atlasTop = place->bottom + letter.box.frame.height;
    return r;
}

// Draws one pending letter into its page and records it as made. The entry stays in pending_; the
// caller removes drawn entries in batches, and must do so before a snapshot, which would list them
// as pending still.
void FaceGrowth::drawPending(std::size_t index)
{
    Pending& each = pending_[index];
    const fonts::GlyphRecord record = recordOf(each.letter, &each.place);
    facegen::LetterImage image;
    font_->draw(each.letter, image);
    Page& page = pages_[std::size_t(each.place.page)];
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    const std::size_t pageRowBytes = std::size_t(basePixels_.width) * 4;
    for (int32_t row = 0; row < image.height; ++row) {
        // The place counts rows of the whole atlas, the page buffer its own. With the bottom at
        // 530 on a page starting at row 512, image row 2 lands in page row 20; at 256 texels a row
        // that is byte 20480, plus four for each texel to the left.
        const std::size_t at = std::size_t(each.place.bottom - page.span.firstRow + row) * pageRowBytes +
                               std::size_t(each.place.left) * 4;
        std::memcpy(page.rgba.data() + at, image.rgba.data() + std::size_t(row) * rowBytes, rowBytes);
    }
    // Snapshots share the copy handed out earlier, so it is let go rather than changed; the next
    // snapshot copies this page anew.
    page.handed.reset();
    madeIndex_[each.letter.codepoint] = base_.glyphCount + int32_t(made_.size());
    made_.push_back(record);
    known_[each.letter.codepoint] = State::made;
}

// Builds a face that needs nothing from this object's changing state: glyphs, kerning and lists
// are copied, while finished pages and layouts are shared as constant data. Call it with drawn
// letters already removed from pending_.
std::shared_ptr<const GrownFace> FaceGrowth::snapshot()
{
    auto grown = std::make_shared<GrownFace>();
    grown->face = face_;
    grown->generation = generation_;
    grown->glyphs.reserve(std::size_t(std::max(base_.glyphCount, 0)) + made_.size());
    // The face's own glyphs must come first and unchanged, since madeIndex_ and the layouts count
    // from them.
    grown->glyphs.assign(base_.glyphs, base_.glyphs + std::max(base_.glyphCount, 0));
    grown->glyphs.insert(grown->glyphs.end(), made_.begin(), made_.end());
    const fonts::KerningPair* ownPairs = base_.kerning;
    // A face without a kerning table counts as zero pairs, so the merge below reads nothing
    // through the null pointer.
    const std::size_t ownCount = ownPairs != nullptr ? std::size_t(std::max(base_.kerningCount, 0)) : 0;
    grown->kerning.resize(ownCount + kerning_.size());
    std::merge(ownPairs, ownPairs + ownCount, kerning_.begin(), kerning_.end(), grown->kerning.begin(), kerningOrder);
    for (Page& page : pages_) {
        // A page is copied only if something was drawn on it since the last snapshot; the others
        // go out as the same shared buffer.
        if (page.handed == nullptr)
            page.handed = std::make_shared<const std::vector<unsigned char>>(page.rgba);
        grown->pages.push_back(text::AtlasPage{page.span.firstRow, page.span.rows, page.handed});
    }
    for (const Pending& each : pending_)
        grown->pending.push_back(each.letter.codepoint);
    std::sort(grown->pending.begin(), grown->pending.end());
    for (const auto& entry : known_) {
        // Both outcomes look alike to the receiver: the letter is not coming.
        if (entry.second == State::missing || entry.second == State::noRoom)
            grown->missing.push_back(entry.first);
    }
    std::sort(grown->missing.begin(), grown->missing.end());

    fonts::FontFace& record = grown->record;
    record = base_;
    record.atlasWidth = basePixels_.width;
    record.atlasHeight = basePixels_.height + text::pageRows(grown->pages);
    // The record points into this snapshot's own vectors, so they must not be resized from here
    // on, and the record is valid only as long as the snapshot lives.
    record.glyphs = grown->glyphs.data();
    record.glyphCount = int32_t(grown->glyphs.size());
    record.kerning = grown->kerning.empty() ? nullptr : grown->kerning.data();
    record.kerningCount = int32_t(grown->kerning.size());
    // A null layout goes along for a name whose glyphs are still pending.
    for (const auto& entry : plans_)
        grown->shaped.emplace(entry.first, entry.second.layout);
    grown->basePixels = basePixels_;
    auto cells = std::make_shared<text::GlyphCells>();
    text::prepareGlyphCells(record, basePixels_, *cells, grown->pages, baseCells_);
    grown->cells = std::move(cells);
    return grown;
}

// Returns true when everything the names need is settled and handed over, false when `stop` cut it
// short. Letters decided or drawn by then are kept for the next call.
bool FaceGrowth::grow(const text::NameLetters& names, const std::atomic<bool>& stop, const HandOver& handOver)
{
    // True on the first call only. The pixels must be fetched before startOver, which takes the
    // size of the shelves from them.
    if (shelves_ == nullptr) {
        // The instance has decoded the face's atlas already; a file's face holds its own.
        // The cells of the face's own glyphs are those the face has without letters made,
        // set up once for the process (or with the file's face) and shared by every grown face.
        if (face_.file != nullptr) {
            basePixels_ = face_.file->pixels;
            baseCells_ = face_.file->cells;
        } else {
            text::acquireAtlasPixels(base_, basePixels_);
            baseCells_ = text::acquireGlyphCells(base_);
        }
        startOver();
    }
    std::size_t overCap = 0;
    if (!learn(names, stop, overCap))
        return false;
    // Done at most once a call: if the names alone overflow the atlas, the second pass leaves the
    // surplus as noRoom and the work goes on.
    if (overCap > 0 && !usesOnlyNames(names)) {
        // Letters of earlier lists take the room these names need: start over with theirs alone.
        startOver();
        if (!learn(names, stop, overCap))
            return false;
    }
    orderPending(names);
    kernNewPairs(names, stop);
    if (stop.load())
        return false;
    reportMissing(names, overCap);
    completeLayouts();
    // Goes out before anything is drawn, so the receiver learns at once which letters are pending
    // and which will not come. The flag says whether this is the final result.
    handOver(snapshot(), pending_.empty());
    if (pending_.empty())
        return true;

    // A new list starts at its first name: the face goes over as soon as that name's
    // letters (made first) are, then at most every handOverInterval.
    std::size_t firstNameLetters = firstNamePending(names);
    auto lastHandOver = std::chrono::steady_clock::now();
    std::size_t drawn = 0;
    while (drawn < pending_.size()) {
        if (stop.load()) {
            // Removes the letters already drawn; otherwise the next call would draw them again and
            // append second records for them.
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(drawn));
            return false;
        }
        drawPending(drawn++);
        const auto now = std::chrono::steady_clock::now();
        const bool firstNameDone = firstNameLetters != 0 && drawn == firstNameLetters;
        if (firstNameDone)
            firstNameLetters = 0;
        // The last letter is left to the final hand-over below, so the finished face is not handed
        // over twice.
        if (drawn < pending_.size() && (firstNameDone || now - lastHandOver >= handOverInterval)) {
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(drawn));
            drawn = 0;
            // Comes after the drawn letters are made and before the snapshot, so that names
            // completed by this batch go out with their layouts.
            completeLayouts();
            handOver(snapshot(), false);
            lastHandOver = now;
        }
    }
    pending_.clear();
    completeLayouts();
    handOver(snapshot(), true);
    return true;
}

} // namespace lettermaker
