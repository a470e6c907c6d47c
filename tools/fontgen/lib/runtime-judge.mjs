// Glyph by glyph comparison of an embedded atlas with the run-time atlas of
// the same font. Both are judged by the quality gate against the same
// outline, so the figures differ only by how the two atlases were made.

/// Glyph records from a binary glyph table (40 bytes each, as in
/// fonts/data) or from the arrays lettora-face-dump writes.
export function glyphRecordsOf(source) {
    const fromArray = (a) => ({ cp: a[0], advance: a[1], planeLeft: a[2], planeBottom: a[3], planeRight: a[4], planeTop: a[5],
        atlasLeft: a[6], atlasBottom: a[7], atlasRight: a[8], atlasTop: a[9] });
    if (Array.isArray(source)) return source.map(fromArray);
    const out = [];
    for (let o = 0; o + 40 <= source.length; o += 40) {
        out.push(fromArray([source.readUInt32LE(o), source.readFloatLE(o + 4), source.readFloatLE(o + 8),
            source.readFloatLE(o + 12), source.readFloatLE(o + 16), source.readFloatLE(o + 20), source.readInt32LE(o + 24),
            source.readInt32LE(o + 28), source.readInt32LE(o + 32), source.readInt32LE(o + 36)]));
    }
    return out;
}

const hasBox = (g) => g.atlasRight > g.atlasLeft;

/// Same texel size and, within a twentieth of a texel, the same plane box:
/// the two outline readers agree on the glyph's extent (they find the
/// extremes of curves a little differently).
function sameBox(a, b, em) {
    const near = (x, y) => Math.abs(x - y) * em < 0.05;
    return a.atlasRight - a.atlasLeft === b.atlasRight - b.atlasLeft && a.atlasTop - a.atlasBottom === b.atlasTop - b.atlasBottom &&
        near(a.planeLeft, b.planeLeft) && near(a.planeBottom, b.planeBottom) &&
        near(a.planeRight, b.planeRight) && near(a.planeTop, b.planeTop);
}

/// The letters with a horn (U+031B): Ơ ơ Ư ư and their toned forms.
const hornedLetters = new Set([0x1a0, 0x1a1, 0x1af, 0x1b0,
    ...Array.from({ length: 10 }, (_, i) => 0x1eda + i), ...Array.from({ length: 10 }, (_, i) => 0x1ee8 + i)]);
/// The face whose horn the run-time generator lends (facegen/letters/lent_horn.cpp).
const runtimeHornDonor = "OswaldBold";

/// Splits a face's characters and judges the glyphs both atlases draw.
///   compared:       drawn from the same outline by both; judged against it
///   drawnAsMissing: the run-time face lacks them (letters the generator composes) and draws "?"
///   ownGlyph:       the generator corrects or composes the letter, the run-time face draws the font's own glyph
///   otherHorn:      horned letters the embedded face composed with a donor face's horn; the
///                   run-time face has no donor and lends Oswald Bold's (or uses the font's
///                   own anchored horn), so the two differ by design and are not compared
///   embeddedOnly:   characters only the embedded face carries
/// `judge(side, record, contours, mend)` runs the gate on one glyph of one
/// side, mending its texels in place unless `mend` is false.
export function compareFaceGlyphs({ face, composer, plain, embedded, runtime, judge }) {
    const runtimeByCp = new Map(runtime.glyphs.map((g) => [g.cp, g]));
    const missing = new Set(runtime.info.missing);
    const swapped = new Set((face.swappedCodePoints ?? []).flat());
    const result = { name: face.name, displayName: face.displayName, em: face.em, range: face.range,
        embeddedAtlas: [embedded.atlas.width, embedded.atlas.height], runtimeAtlas: [runtime.atlas.width, runtime.atlas.height],
        runtimeName: runtime.info.displayName, blank: 0, compared: [], drawnAsMissing: [], ownGlyph: [], otherHorn: [],
        embeddedOnly: [] };
    for (const e of embedded.glyphs) {
        const r = runtimeByCp.get(e.cp);
        if (!r) {
            result.embeddedOnly.push({ cp: e.cp });
            continue;
        }
        const letter = composer.letter(e.cp);
        const how = letter.how ?? (swapped.has(e.cp) ? "cmap entry swapped back" : null);
        if (missing.has(e.cp)) {
            result.drawnAsMissing.push({ cp: e.cp, how });
            continue;
        }
        if (how && hornedLetters.has(e.cp) && face.hornDonor && face.hornDonor !== runtimeHornDonor) {
            result.otherHorn.push({ cp: e.cp, how });
            continue;
        }
        if (!hasBox(e) && !hasBox(r)) {
            result.blank++;
            continue;
        }
        const same = hasBox(e) && hasBox(r) && sameBox(e, r, face.em);
        // Where the generator draws its own letter, the run-time face may
        // draw the font's glyph instead (a turned form or a swapped pair can
        // keep the box): it is judged against whichever outline it follows.
        const own = how && plain.has(e.cp) ? plain.outline(plain.glyph(e.cp)) : null;
        if (own && hasBox(r) &&
            judge(runtime, r, own, false).coverageErrorBefore < judge(runtime, r, letter.contours, false).coverageErrorBefore) {
            result.ownGlyph.push({ cp: e.cp, how, embedded: judge(embedded, e, letter.contours), runtime: judge(runtime, r, own) });
            continue;
        }
        result.compared.push({ cp: e.cp, how, sameBox: same,
            embedded: judge(embedded, e, letter.contours), runtime: judge(runtime, r, letter.contours) });
    }
    return result;
}

/// Edge agreement of one judged glyph, 0..1.
export const agreement = (j) => (j.edgePixels ? j.agree / j.edgePixels : 1);

/// A glyph counts as worse at run time when its atlas, as built, leaves
/// more stray pixels than the embedded one as stored, or misplaces clearly
/// more ink: a coverage error over a tenth larger and larger by more than
/// two pixels of ink per hundred edge pixels (the two generators round the
/// same distances differently, which moves the error by a few per cent
/// either way).
export function runtimeWorse(c) {
    const e = c.embedded, r = c.runtime;
    if (r.strayBefore > e.strayBefore) return true;
    return r.coverageErrorBefore > 1.1 * e.coverageErrorBefore &&
        r.coverageErrorBefore - e.coverageErrorBefore > 0.02 * e.edgePixels;
}
