// The quality gate: every glyph is rebuilt from its atlas at stage size
// (1000 pixels to the em) through the letter shader's maths and compared
// with a supersampled rasterisation of its outline. Texels under stray
// pixels (specks of ink or holes more than 2 pixels from the outline) are
// mended and the glyph is checked again.

import { renderFromAtlas } from "./render.mjs";
import { rasterise } from "./raster.mjs";

const stagePixelsPerEm = 1000;
const strayDistance = 2;      // screen pixels from the outline
const strayDifference = 0.25; // coverage difference that counts as visible
const maxRounds = 4;

// Pixels within `radius` (Chebyshev) of a pixel the outline passes through.
function nearOutline(ref, width, height, radius) {
    const edge = new Uint8Array(width * height);
    // A pixel the outline passes through is partly covered, or, where an
    // edge runs exactly along pixel boundaries, differs from a neighbour.
    for (let j = 0; j < height; j++) {
        for (let i = 0; i < width; i++) {
            const n = j * width + i;
            const inside = ref[n] >= 0.5;
            edge[n] = (ref[n] > 0.001 && ref[n] < 0.999) ||
                (i > 0 && (ref[n - 1] >= 0.5) !== inside) || (i + 1 < width && (ref[n + 1] >= 0.5) !== inside) ||
                (j > 0 && (ref[n - width] >= 0.5) !== inside) || (j + 1 < height && (ref[n + width] >= 0.5) !== inside) ? 1 : 0;
        }
    }
    const rows = new Uint8Array(width * height);
    for (let j = 0; j < height; j++) {
        for (let i = 0; i < width; i++) {
            let hit = 0;
            for (let d = -radius; d <= radius && !hit; d++) {
                const x = i + d;
                if (x >= 0 && x < width && edge[j * width + x]) hit = 1;
            }
            rows[j * width + i] = hit;
        }
    }
    const near = new Uint8Array(width * height);
    for (let j = 0; j < height; j++) {
        for (let i = 0; i < width; i++) {
            let hit = 0;
            for (let d = -radius; d <= radius && !hit; d++) {
                const y = j + d;
                if (y >= 0 && y < height && rows[y * width + i]) hit = 1;
            }
            near[j * width + i] = hit;
        }
    }
    return { edge, near };
}

// Splits the pixels that differ visibly from the outline and lie more than
// 2 pixels from it into specks (blobs detached from the outline: stray ink
// or holes) and deviations (blobs joined to the outline, such as a corner
// detail or a wedge-shaped gap finer than one atlas texel, which the field
// cannot hold at 64 texels to the em).
function compare(atlas, g, range, k, ref, near, edge) {
    const r = renderFromAtlas(atlas, g, range, k);
    const width = r.width, height = r.cov.length / width;
    let edgePixels = 0, agree = 0, coverageError = 0;
    const wrong = new Uint8Array(r.cov.length);
    for (let n = 0; n < r.cov.length; n++) {
        coverageError += Math.abs(r.cov[n] - ref[n]);
        if (edge[n]) {
            edgePixels++;
            if ((r.cov[n] >= 0.5) === (ref[n] >= 0.5)) agree++;
        } else if (!near[n] && Math.abs(r.cov[n] - ref[n]) > strayDifference) {
            wrong[n] = 1;
        }
    }
    const stray = [];
    let deviation = 0;
    const seen = new Uint8Array(r.cov.length);
    for (let n0 = 0; n0 < wrong.length; n0++) {
        if (!wrong[n0] || seen[n0]) continue;
        const blob = [n0];
        seen[n0] = 1;
        let joined = false;
        for (let b = 0; b < blob.length; b++) {
            const n = blob[b], i = n % width, j = (n - i) / width;
            for (let dy = -1; dy <= 1; dy++) {
                for (let dx = -1; dx <= 1; dx++) {
                    const x = i + dx, y = j + dy;
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const m = y * width + x;
                    if (near[m]) joined = true;
                    else if (wrong[m] && !seen[m]) { seen[m] = 1; blob.push(m); }
                }
            }
        }
        if (joined) deviation += blob.length;
        else stray.push(...blob);
    }
    return { width, edgePixels, agree, stray, deviation, coverageError };
}

// Texels whose bilinear footprint covers the given screen pixels, grown by `grow`.
function texelsUnder(g, k, width, pixels, grow) {
    const set = new Set();
    for (const n of pixels) {
        const i = n % width, j = Math.floor(n / width);
        const ax = Math.floor(g.atlasLeft + (i + 0.5) / k - 0.5);
        const ay = Math.floor(g.atlasBottom + (j + 0.5) / k - 0.5);
        for (let y = ay - grow; y <= ay + 1 + grow; y++) {
            for (let x = ax - grow; x <= ax + 1 + grow; x++) {
                if (x >= g.atlasLeft && x < g.atlasRight && y >= g.atlasBottom && y < g.atlasTop) set.add(y * 65536 + x);
            }
        }
    }
    return set;
}

function texelOffset(atlas, t) {
    return ((t >> 16) * atlas.width + (t & 0xFFFF)) * 4;
}

/// Judges one glyph of an atlas against its outline (`contours`, font units)
/// and, unless `mend` is false, mends the texels under its stray pixels in
/// place. `em` is the face's atlas pixels to the em. Returns the glyph's
/// figures: edge pixels and how many agree, stray pixels before and after
/// mending, mended texels, deviation pixels, and the coverage error (the sum
/// over the glyph's pixels of the coverage difference, in pixels of ink).
export function judgeGlyph(atlas, g, contours, { em, range, upem, mend = true }) {
    const k = stagePixelsPerEm / em;
    const s = stagePixelsPerEm / upem; // screen pixels per font unit
    const width = Math.round((g.atlasRight - g.atlasLeft) * k);
    const height = Math.round((g.atlasTop - g.atlasBottom) * k);
    // Screen pixel (i, j) covers atlas x = atlasLeft + i / k, i.e. font x = planeLeft * upem + i / s.
    const ref = rasterise(contours, s, g.planeLeft * upem, g.planeBottom * upem, width, height);
    const { edge, near } = nearOutline(ref, width, height, strayDistance);
    let result = compare(atlas, g, range, k, ref, near, edge);
    const strayBefore = result.stray.length;
    const coverageErrorBefore = result.coverageError;
    let mended = 0;
    // First equalise the colour channels to their median (what msdfgen's
    // own correction does: the texel keeps its distance, the channels stop
    // disagreeing), then, if that is not enough, to the true distance. A
    // change is kept only when it leaves fewer stray pixels.
    for (let round = 0; mend && round < maxRounds && result.stray.length > 0; round++) {
        const texels = [...texelsUnder(g, k, result.width, result.stray, round >> 1)];
        const saved = texels.map((t) => atlas.data.slice(texelOffset(atlas, t), texelOffset(atlas, t) + 4));
        let changed = 0;
        for (const t of texels) {
            const o = texelOffset(atlas, t);
            const d = atlas.data;
            const v = round % 2 === 0 ? Math.max(Math.min(d[o], d[o + 1]), Math.min(Math.max(d[o], d[o + 1]), d[o + 2])) : d[o + 3];
            if (d[o] !== v || d[o + 1] !== v || d[o + 2] !== v) {
                d[o] = d[o + 1] = d[o + 2] = v;
                changed++;
            }
        }
        const next = compare(atlas, g, range, k, ref, near, edge);
        if (changed && next.stray.length < result.stray.length) {
            result = next;
            mended += changed;
        } else {
            texels.forEach((t, n) => atlas.data.set(saved[n], texelOffset(atlas, t)));
        }
    }
    return { cp: g.cp, edgePixels: result.edgePixels, agree: result.agree, strayBefore, strayAfter: result.stray.length,
        mendedTexels: mended, deviation: result.deviation, coverageErrorBefore, coverageError: result.coverageError };
}

export function qualityGate(built) {
    const { face, glyphs, atlas, font } = built;
    const totals = { glyphsChecked: 0, edgePixels: 0, agreeing: 0, strayBefore: 0, strayPixels: 0, deviationPixels: 0, mendedTexels: 0,
        mendedGlyphs: [], strayGlyphs: [] };
    for (const g of glyphs) {
        if (g.atlasRight <= g.atlasLeft) continue;
        totals.glyphsChecked++;
        const result = judgeGlyph(atlas, g, g.letter.contours, { em: face.em, range: face.range, upem: font.upem });
        totals.strayBefore += result.strayBefore;
        if (result.mendedTexels) totals.mendedGlyphs.push(g.cp);
        if (result.strayAfter) totals.strayGlyphs.push(g.cp);
        totals.mendedTexels += result.mendedTexels;
        totals.strayPixels += result.strayAfter;
        totals.deviationPixels += result.deviation;
        if (result.deviation) (totals.deviationGlyphs ??= []).push(g.cp);
        totals.edgePixels += result.edgePixels;
        totals.agreeing += result.agree;
    }
    totals.edgeAgreement = totals.edgePixels ? totals.agreeing / totals.edgePixels : 1;
    return totals;
}
