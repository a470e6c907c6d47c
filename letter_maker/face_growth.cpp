#include "letter_maker/face_growth.h"

#include "gl/diagnostics.h"
#include "host_file/file_problem.h"
#include "text/face_cache.h"
#include "text/unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace lettermaker {

namespace {

constexpr char32_t noBreakSpace = 0x00A0;

bool kerningOrder(const fonts::KerningPair& a, const fonts::KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

uint64_t pairKey(char32_t first, char32_t second)
{
    return (uint64_t(first) << 32) | uint64_t(second);
}

/// "Ł (U+0141)" for a log line.
std::string characterName(char32_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return hostfile::printable(text::encodeUtf8(std::u32string(1, c))) + " (" + code + ")";
}

} // namespace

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
        fontProblem_ = problem;
        gl::reportDiagnostic("[QorFX] letters beyond the face \"" + hostfile::printable(face_.displayName()) +
                             "\" cannot be made: " + problem + "; they show as \"?\"\n");
    }
    return font_ != nullptr;
}

void FaceGrowth::startOver()
{
    ++generation_;
    known_.clear();
    made_.clear();
    pending_.clear();
    pages_.clear();
    kerning_.clear();
    kerned_.clear();
    capReported_ = false;
    shelves_ = std::make_unique<PageShelves>(basePixels_.width, basePixels_.height, maxRows_);
}

bool FaceGrowth::learn(const text::NameLetters& names, const std::atomic<bool>& stop, std::size_t& overCap)
{
    overCap = 0;
    for (const std::u32string& name : names.names) {
        for (char32_t c : name) {
            if (text::inEveryFace(c) || baseHas(c) || known_.count(c) != 0)
                continue;
            if (stop.load())
                return false;
            facegen::PreparedLetter letter;
            std::string reason;
            if (basePixels_.rgba == nullptr || !openFont() || !font_->prepare(c, letter, reason)) {
                known_[c] = State::missing;
                continue;
            }
            if (!letter.ink) {
                made_.push_back(recordOf(letter, nullptr));
                known_[c] = State::made;
                continue;
            }
            ShelfPlace place;
            if (!shelves_->place(letter.box.frame.width, letter.box.frame.height, place)) {
                known_[c] = State::noRoom;
                ++overCap;
                continue;
            }
            while (pages_.size() < shelves_->pages().size()) {
                Page page;
                page.span = shelves_->pages()[pages_.size()];
                page.rgba.assign(std::size_t(basePixels_.width) * std::size_t(page.span.rows) * 4, 0);
                pages_.push_back(std::move(page));
            }
            pending_.push_back(Pending{std::move(letter), place});
            known_[c] = State::pending;
        }
    }
    return true;
}

bool FaceGrowth::usesOnlyNames(const text::NameLetters& names) const
{
    auto used = [&](char32_t c) {
        return std::binary_search(names.characters.begin(), names.characters.end(), c);
    };
    for (const fonts::GlyphRecord& record : made_) {
        if (!used(char32_t(record.codepoint)))
            return false;
    }
    for (const Pending& each : pending_) {
        if (!used(each.letter.codepoint))
            return false;
    }
    return true;
}

void FaceGrowth::orderPending(const text::NameLetters& names)
{
    // The names' order of first use: the first name's letters are made first.
    std::unordered_map<char32_t, std::size_t> rank;
    for (const Pending& each : pending_)
        rank.emplace(each.letter.codepoint, std::numeric_limits<std::size_t>::max());
    std::size_t next = 0;
    for (const std::u32string& name : names.names) {
        for (char32_t c : name) {
            const auto found = rank.find(c);
            if (found != rank.end() && found->second == std::numeric_limits<std::size_t>::max())
                found->second = next++;
        }
        if (next == rank.size())
            break;
    }
    std::stable_sort(pending_.begin(), pending_.end(), [&](const Pending& a, const Pending& b) {
        return rank[a.letter.codepoint] < rank[b.letter.codepoint];
    });
}

void FaceGrowth::kernNewPairs(const text::NameLetters& names, const std::atomic<bool>& stop)
{
    auto grown = [&](char32_t c) { return known(c, State::made) || known(c, State::pending); };
    auto drawn = [&](char32_t c) { return text::inEveryFace(c) || baseHas(c) || grown(c); };
    std::vector<facegen::CharacterPair> fresh;
    for (const std::u32string& name : names.names) {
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
    std::inplace_merge(kerning_.begin(), kerning_.begin() + std::ptrdiff_t(before), kerning_.end(), kerningOrder);
}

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
    if (place == nullptr)
        return r;
    r.planeLeft = float(letter.box.planeLeft);
    r.planeBottom = float(letter.box.planeBottom);
    r.planeRight = float(letter.box.planeRight);
    r.planeTop = float(letter.box.planeTop);
    r.atlasLeft = place->left;
    r.atlasBottom = place->bottom;
    r.atlasRight = place->left + letter.box.frame.width;
    r.atlasTop = place->bottom + letter.box.frame.height;
    return r;
}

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
        const std::size_t at = std::size_t(each.place.bottom - page.span.firstRow + row) * pageRowBytes +
                               std::size_t(each.place.left) * 4;
        std::memcpy(page.rgba.data() + at, image.rgba.data() + std::size_t(row) * rowBytes, rowBytes);
    }
    page.handed.reset();
    made_.push_back(record);
    known_[each.letter.codepoint] = State::made;
}

std::shared_ptr<const GrownFace> FaceGrowth::snapshot()
{
    auto grown = std::make_shared<GrownFace>();
    grown->face = face_;
    grown->generation = generation_;
    grown->glyphs.reserve(std::size_t(std::max(base_.glyphCount, 0)) + made_.size());
    grown->glyphs.assign(base_.glyphs, base_.glyphs + std::max(base_.glyphCount, 0));
    grown->glyphs.insert(grown->glyphs.end(), made_.begin(), made_.end());
    const fonts::KerningPair* ownPairs = base_.kerning;
    const std::size_t ownCount = ownPairs != nullptr ? std::size_t(std::max(base_.kerningCount, 0)) : 0;
    grown->kerning.resize(ownCount + kerning_.size());
    std::merge(ownPairs, ownPairs + ownCount, kerning_.begin(), kerning_.end(), grown->kerning.begin(), kerningOrder);
    for (Page& page : pages_) {
        if (page.handed == nullptr)
            page.handed = std::make_shared<const std::vector<unsigned char>>(page.rgba);
        grown->pages.push_back(text::AtlasPage{page.span.firstRow, page.span.rows, page.handed});
    }
    for (const Pending& each : pending_)
        grown->pending.push_back(each.letter.codepoint);
    std::sort(grown->pending.begin(), grown->pending.end());
    for (const auto& entry : known_) {
        if (entry.second == State::missing || entry.second == State::noRoom)
            grown->missing.push_back(entry.first);
    }
    std::sort(grown->missing.begin(), grown->missing.end());

    fonts::FontFace& record = grown->record;
    record = base_;
    record.atlasWidth = basePixels_.width;
    record.atlasHeight = basePixels_.height + text::pageRows(grown->pages);
    record.glyphs = grown->glyphs.data();
    record.glyphCount = int32_t(grown->glyphs.size());
    record.kerning = grown->kerning.empty() ? nullptr : grown->kerning.data();
    record.kerningCount = int32_t(grown->kerning.size());
    grown->basePixels = basePixels_;
    auto cells = std::make_shared<text::GlyphCells>();
    text::prepareGlyphCells(record, basePixels_, *cells, grown->pages, baseCells_);
    grown->cells = std::move(cells);
    return grown;
}

bool FaceGrowth::grow(const text::NameLetters& names, const std::atomic<bool>& stop, const HandOver& handOver)
{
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
    handOver(snapshot(), pending_.empty());
    if (pending_.empty())
        return true;

    auto lastHandOver = std::chrono::steady_clock::now();
    std::size_t drawn = 0;
    while (drawn < pending_.size()) {
        if (stop.load()) {
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(drawn));
            return false;
        }
        drawPending(drawn++);
        const auto now = std::chrono::steady_clock::now();
        if (drawn < pending_.size() && now - lastHandOver >= handOverInterval) {
            pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(drawn));
            drawn = 0;
            handOver(snapshot(), false);
            lastHandOver = now;
        }
    }
    pending_.clear();
    handOver(snapshot(), true);
    return true;
}

} // namespace lettermaker
