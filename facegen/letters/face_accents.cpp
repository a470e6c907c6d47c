#include "facegen/letters/face_accents.h"

#include <algorithm>

namespace facegen {

namespace composing {

namespace {

/// Where the face's own drawing of an accent is found.
struct AccentSource {
    char32_t mark;     ///< the combining mark
    char32_t capital;  ///< capital A with that accent
    char32_t small;    ///< small a with that accent
    char32_t spacing;  ///< the spacing accent, used when neither letter has it
};

constexpr AccentSource accentSources[] = {
    {graveMark, 0xC0, 0xE0, 0x60},       {acuteMark, 0xC1, 0xE1, 0xB4},
    {circumflexMark, 0xC2, 0xE2, 0x2C6}, {tildeMark, 0xC3, 0xE3, 0x2DC},
    {breveMark, 0x102, 0x103, 0x2D8},
};

const AccentSource* accentSourceOf(char32_t mark)
{
    for (const AccentSource& s : accentSources)
        if (s.mark == mark) return &s;
    return nullptr;
}

// The hook above drawn from the face's own question mark without its dot,
// scaled to 1.35 times the height of the face's acute and set where it sits.
std::optional<Accent> hookFromQuestionMark(ComposerState& c, bool capital)
{
    const Accent* acute = accent(c, acuteMark, capital);
    const OwnGlyph* question = has(c, U'?') ? ownGlyph(c, U'?') : nullptr;
    if (!acute || !question) return std::nullopt;
    std::vector<std::pair<double, const Contour*>> byBottom;
    for (const Contour& contour : question->contours) byBottom.push_back({boxOf({contour})->bottom, &contour});
    std::stable_sort(byBottom.begin(), byBottom.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    std::vector<Contour> hook;
    if (byBottom.size() > 1) {
        for (size_t i = 1; i < byBottom.size(); ++i) hook.push_back(*byBottom[i].second);
    } else {
        hook = question->contours;
    }
    const std::optional<OutlineBox> hookBox = boxOf(hook);
    const std::optional<OutlineBox> acuteBox = boxOf(acute->contours);
    if (!hookBox || !acuteBox || hookBox->top == hookBox->bottom) return std::nullopt;
    const double s = ((acuteBox->top - acuteBox->bottom) * 1.35) / (hookBox->top - hookBox->bottom);
    std::vector<Contour> placed = transformed(hook, scaling(s));
    const OutlineBox placedBox = *boxOf(placed);
    placed = translated(placed, centreX(acute->referenceBox) - centreX(placedBox), acuteBox->bottom - placedBox.bottom);
    return Accent{std::move(placed), acute->referenceBox};
}

// A grave is drawn as the face's acute turned over: as many pieces, about as
// wide and as tall. Some fonts map À to another letter's glyph (Rubik Mono
// One's À is its Ä), and the "grave" cut from it would be that letter's
// accent; such a cut is refused for the spacing grave or, without one, the
// acute mirrored.
bool looksLikeGrave(ComposerState& c, const std::vector<Contour>& cut, bool capital)
{
    const Accent* acute = accent(c, acuteMark, capital);
    if (!acute) return true;
    if (acute->contours.size() != cut.size()) return false;
    const OutlineBox a = *boxOf(acute->contours);
    const OutlineBox g = *boxOf(cut);
    auto near = [](double x, double y) { return x > 0 && y > 0 && x < 1.5 * y && y < 1.5 * x; };
    return near(a.right - a.left, g.right - g.left) && near(a.top - a.bottom, g.top - g.bottom);
}

// Without a grave of its own, the face's acute mirrored in place stands in.
std::optional<Accent> acuteTurnedOver(ComposerState& c, bool capital)
{
    const Accent* acute = accent(c, acuteMark, capital);
    if (!acute) return std::nullopt;
    AffineMap mirror;
    mirror.a = -1;
    mirror.e = 2 * centreX(*boxOf(acute->contours));
    return Accent{transformed(acute->contours, mirror), acute->referenceBox};
}

std::optional<Accent> makeAccent(ComposerState& c, char32_t mark, bool capital)
{
    const AccentSource* source = accentSourceOf(mark);
    if (source) {
        const char32_t reference = capital ? source->capital : source->small;
        const char32_t referenceBase = capital ? U'A' : U'a';
        const OwnGlyph* withAccent = has(c, reference) ? ownGlyph(c, reference) : nullptr;
        const OwnGlyph* without = has(c, referenceBase) ? ownGlyph(c, referenceBase) : nullptr;
        if (withAccent && without) {
            std::vector<Contour> contours = accentContours(withAccent->contours, without->contours);
            const bool plausible = mark != graveMark || looksLikeGrave(c, contours, capital);
            if (!contours.empty() && plausible) return Accent{std::move(contours), *boxOf(without->contours)};
        }
    }
    if (source && has(c, source->spacing)) {
        // A spacing accent sits at small-letter height; it is set over the
        // reference letter with the clearance of the face's acute.
        const Accent* acute = accent(c, acuteMark, capital);
        const OwnGlyph* spacing = ownGlyph(c, source->spacing);
        const std::optional<OutlineBox> spacingBox = spacing ? boxOf(spacing->contours) : std::nullopt;
        if (acute && spacingBox) {
            const OutlineBox acuteBox = *boxOf(acute->contours);
            return Accent{translated(spacing->contours, centreX(acute->referenceBox) - centreX(*spacingBox),
                                     acuteBox.bottom - spacingBox->bottom),
                          acute->referenceBox};
        }
    }
    if (mark == hookMark) return hookFromQuestionMark(c, capital);
    if (mark == graveMark) return acuteTurnedOver(c, capital);
    return std::nullopt;
}

} // namespace

std::vector<Contour> accentContours(const std::vector<Contour>& letter, const std::vector<Contour>& base)
{
    const std::optional<OutlineBox> baseBox = boxOf(base);
    if (!baseBox) return {};
    std::vector<Contour> rest;
    for (const Contour& c : letter) {
        const bool inBase = std::any_of(base.begin(), base.end(), [&](const Contour& b) { return sameContour(b, c); });
        if (!inBase) rest.push_back(c);
    }
    const std::vector<Contour>& candidates = rest.size() < letter.size() ? rest : letter;
    const double floor = baseBox->top - 0.02 * (baseBox->top - baseBox->bottom);
    std::vector<Contour> out;
    for (const Contour& c : candidates) {
        if (boxOf({c})->bottom > floor) out.push_back(c);
    }
    return out;
}

const Accent* accent(ComposerState& c, char32_t mark, bool capital)
{
    const std::pair<char32_t, bool> key{mark, capital};
    auto found = c.accents.find(key);
    if (found != c.accents.end()) return found->second ? &*found->second : nullptr;
    // Marked as unavailable while it is made: the acute's own spacing-accent
    // rule asks for the acute.
    c.accents[key] = std::nullopt;
    std::optional<Accent> made = makeAccent(c, mark, capital);
    std::optional<Accent>& slot = c.accents[key];
    slot = std::move(made);
    return slot ? &*slot : nullptr;
}

} // namespace composing

} // namespace facegen
