#include "facegen/field/error_correction.h"

#include "facegen/outline/outline_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace facegen {

float median3(float a, float b, float c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The side a value stands for: the encoding puts a distance of exactly 0 on
// the inside.
static bool insideValue(float v)
{
    return v >= 0;
}

// Least distance from the outline, texels, that a point a fraction t of
// the way from texel a to texel b (spacing apart) is known to keep: distances
// change by at most the distance moved.
static float clearanceAt(const float* a, const float* b, float spacing, float t)
{
    return std::max(std::fabs(a[3]) - spacing * t, std::fabs(b[3]) - spacing * (1 - t));
}

// Where the outline is at least `ghostClearance` texels away, a blended
// median within `ghostMedian` texels of the edge value draws an edge there
// once the letter is magnified enough to resolve a tenth of a texel (a giant
// letter on a wall): a ghost edge or a speck beside a sharp corner, or a
// half-covered pixel in the middle of the ink where two channels trade a
// full inside value for a full outside one and meet at the edge value. The
// margin is a fiftieth of a texel that shows at such a size plus the
// rounding of the stored bytes (half a step of the range over 255). An exact
// corner of the outline keeps its median at least sin(angle / 2) times the
// true distance, so only corners sharper than about eighteen degrees could
// be mistaken for one, and those lose only the tip finer than the margin.
constexpr float ghostClearance = 0.25f;
constexpr float ghostMedian = 0.04f;

// A median and a true distance both closer to the edge value than this
// (texels) do not disagree about the side: the texel lies on the outline.
constexpr float onEdge = 0.02f;

// Decides whether a blended median drawn at a point between texels shows
// something the outline does not have there. Without the outline it judges
// from the texels' true distances alone; with it, it asks the outline.
struct Referee {
    const Shape* shape = nullptr;       ///< the outline, or null when only the field is known
    const FieldFrame* frame = nullptr;  ///< where the field's texels lie on the outline
    long queriesLeft = 0;               ///< distance queries the outline may still answer for this field
    double workLeft = 0;                ///< steps of work those queries may still take
    PreparedOutline outline;            ///< the outline made ready for the queries
};

// Median `m` at texel coordinates (column, row) between texels on side
// `inside`, where their true distances promise the outline keeps at least
// `clearance` texels away.
static bool drawsFalseEdge(Referee& referee, double column, double row, float m, bool inside, float clearance)
{
    const bool wrongSide = insideValue(m) != inside;
    const bool onEdgeValue = std::fabs(m) < ghostMedian;
    const bool farEdge = onEdgeValue && clearance >= ghostClearance;
    if (!referee.shape) return wrongSide || farEdge;
    if (!wrongSide && !onEdgeValue) return false;
    // A query measures the outline's edges without the field's hints. Real
    // glyphs ask far fewer than one per texel and far less work than
    // allowed; a hostile outline that would ask more is judged from the true
    // distances alone, where they leave no doubt, so its work stays bounded.
    if (referee.queriesLeft <= 0 || referee.workLeft <= 0) return (wrongSide && clearance > 0) || farEdge;
    --referee.queriesLeft;
    const FieldFrame& f = *referee.frame;
    const Vec2 p{(column + 0.5) / f.scale - f.translate.x, (row + 0.5) / f.scale - f.translate.y};
    // The outline's own distance decides. Closer to the outline than the
    // ghost clearance a disagreement moves the drawn outline by less than
    // that, and near a sharp corner the channels disagree with the true
    // distance on purpose to keep the tip: repairing them would round it.
    double work = 0;
    const double d = signedDistanceToOutline(referee.outline, p, work) * f.scale;
    referee.workLeft -= work;
    if (std::fabs(d) < ghostClearance) return false;
    return insideValue(m) != (d >= 0) || onEdgeValue;
}

// True when the median of the channels, blended linearly from texel a at
// (x, y) to texel b a step (dx, dy) away, draws a false edge. The blended
// median changes its slope only where two channels cross, so the ends and
// those crossings are the only places to look.
static bool pairDrawsFalseEdge(Referee& referee, const float* a, const float* b, int x, int y, int dx, int dy,
                               bool inside)
{
    const float spacing = dx != 0 && dy != 0 ? 1.41421356f : 1.0f;
    float ts[5] = {0, 1};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const float da = a[i] - a[j];
            const float db = b[i] - b[j];
            if ((da > 0) != (db > 0) && da != db) ts[count++] = da / (da - db);
        }
    }
    for (int k = 0; k < count; ++k) {
        const float t = ts[k];
        if (!(t >= 0 && t <= 1)) continue;
        const float m = median3(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]));
        if (drawsFalseEdge(referee, x + t * dx, y + t * dy, m, inside, clearanceAt(a, b, spacing, t))) return true;
    }
    return false;
}

// Samples per side of a texel cell at which its blended median is checked.
constexpr int cellSamples = 4;

// The median of the channels blended bilinearly over the square cell
// between four texels (corners lower left, lower right, upper left, upper
// right) at (u, v) in the cell, as the shader blends them.
static float cellMedian(const float* corners[4], float u, float v)
{
    float blend[3];
    for (int k = 0; k < 3; ++k) {
        const float low = corners[0][k] + u * (corners[1][k] - corners[0][k]);
        const float high = corners[2][k] + u * (corners[3][k] - corners[2][k]);
        blend[k] = low + v * (high - low);
    }
    return median3(blend[0], blend[1], blend[2]);
}

// True when the blended median along a diagonal of the cell at (x, y), from
// corner `from` to the opposite corner, draws a false edge. Across a cell the
// blend is not linear (the other two corners take part), so it is sampled.
static bool diagonalDrawsFalseEdge(Referee& referee, const float* corners[4], int x, int y, int from, bool inside)
{
    const float* a = corners[from];
    const float* b = corners[3 - from];
    constexpr int samples = 2 * cellSamples;
    for (int i = 1; i < samples; ++i) {
        const float t = float(i) / samples;
        const float u = (from & 1) ? 1 - t : t;
        const float m = cellMedian(corners, u, t);
        if (drawsFalseEdge(referee, x + u, y + t, m, inside, clearanceAt(a, b, 1.41421356f, t))) return true;
    }
    return false;
}

// True when the median of the channels, blended bilinearly over the square
// cell at (x, y) between four texels (as the shader blends them; corners in
// the order lower left, lower right, upper left, upper right), draws a false
// edge. Without the outline only points out of its reach are judged: those
// closer to some corner than that corner's distance.
static bool cellDrawsFalseEdge(Referee& referee, const float* corners[4], int x, int y, bool inside)
{
    // Distance from each sample point to each corner, in texels. A plain array: nothing
    // to destroy at the process's end while the face maker's thread may still read it.
    static const std::array<float, (cellSamples - 1) * (cellSamples - 1) * 4> reach = [] {
        std::array<float, (cellSamples - 1) * (cellSamples - 1) * 4> table{};
        std::size_t next = 0;
        for (int j = 1; j < cellSamples; ++j) {
            for (int i = 1; i < cellSamples; ++i) {
                for (int c = 0; c < 4; ++c) {
                    const float du = float(i) / cellSamples - float(c & 1);
                    const float dv = float(j) / cellSamples - float((c >> 1) & 1);
                    table[next++] = std::sqrt(du * du + dv * dv);
                }
            }
        }
        return table;
    }();
    const float* r = reach.data();
    for (int j = 1; j < cellSamples; ++j) {
        const float v = float(j) / cellSamples;
        for (int i = 1; i < cellSamples; ++i, r += 4) {
            const float u = float(i) / cellSamples;
            float clearance = 0;
            for (int c = 0; c < 4; ++c) clearance = std::max(clearance, std::fabs(corners[c][3]) - r[c]);
            if (!referee.shape && !(clearance > 0)) continue;
            const float m = cellMedian(corners, u, v);
            if (drawsFalseEdge(referee, x + u, y + v, m, inside, clearance)) return true;
        }
    }
    return false;
}

static float* texelAt(DistanceField& field, int x, int y)
{
    return &field.texels[(std::size_t(y) * std::size_t(field.width) + std::size_t(x)) * 4];
}

// First pass: a texel whose channel median lies on the other side of the
// outline than its true distance gets the true distance in all three
// channels. Returns how many did.
static int fixWrongSides(DistanceField& field)
{
    int fixes = 0;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            float* t = texelAt(field, x, y);
            const float m = median3(t[0], t[1], t[2]);
            if (std::fabs(m) < onEdge && std::fabs(t[3]) < onEdge) continue;
            if (insideValue(m) != insideValue(t[3])) {
                t[0] = t[1] = t[2] = t[3];
                ++fixes;
            }
        }
    }
    return fixes;
}

/// Texels whose channels are to be replaced by their median, one flag each.
struct FalseEdgeFlags {
    int width = 0;                     ///< texels per row
    std::vector<unsigned char> flags;  ///< 1 for a flagged texel, bottom row first

    void flag(int x, int y) { flags[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1; }
    bool flagged(int x, int y) const { return flags[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
};

// Without the outline, a pair is judged only where the outline cannot pass
// between its texels (their true distances add up to more than their spacing).
static bool judged(const Referee& referee, const float* p, const float* q, float spacing)
{
    return referee.shape || std::fabs(p[3]) + std::fabs(q[3]) > spacing;
}

// The neighbours a texel is paired with (the others pair with it): along a
// side of a cell the shader's blend is linear, so the pair is checked exactly.
// Diagonal pairs are also checked as a straight blend, which finds clashes
// the next texels' blends would otherwise spread into specks.
static void flagPairs(DistanceField& field, Referee& referee, int x, int y, FalseEdgeFlags& out)
{
    struct Step {
        int dx;  ///< column offset
        int dy;  ///< row offset
    };
    static constexpr Step neighbours[4] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    const float* a = texelAt(field, x, y);
    const bool inside = insideValue(a[3]);
    for (const Step& s : neighbours) {
        const int nx = x + s.dx, ny = y + s.dy;
        if (nx < 0 || nx >= field.width || ny >= field.height) continue;
        const float spacing = s.dx != 0 && s.dy != 0 ? 1.41421356f : 1.0f;
        const float* b = texelAt(field, nx, ny);
        if (insideValue(b[3]) != inside || !judged(referee, a, b, spacing)) continue;
        if (!pairDrawsFalseEdge(referee, a, b, x, y, s.dx, s.dy, inside)) continue;
        out.flag(x, y);
        out.flag(nx, ny);
    }
}

// Across the cell whose lower left texel is (x, y) the blend takes all four
// texels: its diagonals and the cell as a whole are checked by sampling
// that blend.
static void flagCell(DistanceField& field, Referee& referee, int x, int y, FalseEdgeFlags& out)
{
    const float* cell[4] = {texelAt(field, x, y), texelAt(field, x + 1, y), texelAt(field, x, y + 1),
                            texelAt(field, x + 1, y + 1)};
    const int cellX[4] = {x, x + 1, x, x + 1};
    const int cellY[4] = {y, y, y + 1, y + 1};
    // Blends of values all on one side stay there: most cells need no
    // sampling at all.
    bool allInside = true, allOutside = true;
    for (const float* c : cell) {
        for (int k = 0; k < 3; ++k) {
            allInside = allInside && c[k] >= ghostMedian;
            allOutside = allOutside && c[k] <= -ghostMedian;
        }
    }
    if (allInside || allOutside) return;
    // Each diagonal as a pair: the same rule as along a side.
    for (int from : {0, 1}) {
        const float* p = cell[from];
        const float* q = cell[3 - from];
        const bool pairInside = insideValue(p[3]);
        if (insideValue(q[3]) != pairInside || !judged(referee, p, q, 1.41421356f)) continue;
        if (!diagonalDrawsFalseEdge(referee, cell, x, y, from, pairInside)) continue;
        out.flag(cellX[from], cellY[from]);
        out.flag(cellX[3 - from], cellY[3 - from]);
    }
    const bool inside = insideValue(cell[0][3]);
    bool sameSide = true;
    for (const float* c : cell) sameSide = sameSide && insideValue(c[3]) == inside;
    if (sameSide && cellDrawsFalseEdge(referee, cell, x, y, inside)) {
        for (int c = 0; c < 4; ++c) out.flag(cellX[c], cellY[c]);
    }
}

// Second pass: flags both texels of every pair, and all four of every cell,
// whose blended median draws a false edge. Texel by texel, in rows, so that
// the referee's queries go in the same order every time.
static FalseEdgeFlags flagFalseEdges(DistanceField& field, Referee& referee)
{
    FalseEdgeFlags out;
    out.width = field.width;
    out.flags.assign(std::size_t(field.width) * std::size_t(field.height), 0);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            flagPairs(field, referee, x, y, out);
            if (x + 1 < field.width && y + 1 < field.height) flagCell(field, referee, x, y, out);
        }
    }
    return out;
}

// Last: every flagged texel gets its median in all three channels. Returns
// how many did.
static int applyMedians(DistanceField& field, const FalseEdgeFlags& flags)
{
    int fixes = 0;
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            if (!flags.flagged(x, y)) continue;
            float* t = texelAt(field, x, y);
            t[0] = t[1] = t[2] = median3(t[0], t[1], t[2]);
            ++fixes;
        }
    }
    return fixes;
}

static CorrectionCounts correct(DistanceField& field, Referee& referee)
{
    CorrectionCounts counts;
    counts.sideFixes = fixWrongSides(field);
    counts.interpolationFixes = applyMedians(field, flagFalseEdges(field, referee));
    return counts;
}

CorrectionCounts correctFieldErrors(DistanceField& field)
{
    Referee fieldOnly;
    return correct(field, fieldOnly);
}

CorrectionCounts correctFieldErrors(DistanceField& field, const Shape& shape, const FieldFrame& frame)
{
    Referee withOutline;
    withOutline.shape = &shape;
    withOutline.frame = &frame;
    withOutline.outline = prepareOutline(shape);
    const long allowed = long(field.width) * long(field.height);
    withOutline.queriesLeft = allowed;
    withOutline.workLeft = maxQueryWork;
    CorrectionCounts counts = correct(field, withOutline);
    counts.outlineQueries = allowed - withOutline.queriesLeft;
    counts.queryWork = maxQueryWork - withOutline.workLeft;
    return counts;
}

} // namespace facegen
