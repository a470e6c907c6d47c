// Finds the characters of a face that are drawn with one outline, and says
// how each such pair is judged. Two characters share an outline when their
// outlines, each rasterised at the atlas scale from the corner of its own
// box (so a shift does not count), differ by less than 1 % of their ink.
// Some sharing is the design of the face (capitals standing in for small
// letters, a comma raised to an apostrophe); some is a fault of the font
// that the generator mends. A pair no rule covers stops the generator: a
// new source font has to be looked at, not passed silently.

import { bounds } from "./outline.mjs";
import { rasterise } from "./raster.mjs";

const pixelsPerEm = 64;
const sameInkFraction = 0.01;

const hex = (cp) => "U+" + cp.toString(16).toUpperCase().padStart(4, "0");
const upper = (cp) => {
    const s = String.fromCodePoint(cp).toUpperCase();
    return [...s].length === 1 ? s.codePointAt(0) : cp;
};
const pairKey = (a, b) => (a < b ? `${a}:${b}` : `${b}:${a}`);

// Pairs of characters (capital forms) and the verdict when a face draws
// them alike at the same height.
const verdicts = new Map([
    [pairKey(0x3F, 0xBF), { mend: true, text: "mended: the inverted question mark is built as the turned question mark" }],
    [pairKey(0x21, 0xA1), { mend: true, text: "mended: the inverted exclamation mark is built as the turned exclamation mark" }],
    [pairKey(0xD0, 0x110), { text: "kept: Eth and D with stroke are the same letter shape, and type designers draw them with one outline" }],
    [pairKey(0x2D, 0x2013), { text: "kept: the face draws its en dash as its hyphen; it still reads as a dash" }],
    [pairKey(0x2013, 0x2014), { text: "kept: the face draws its em dash as its en dash; it still reads as a dash" }],
    [pairKey(0x30, 0x4F), { text: "kept: the face draws the figure zero as the capital O, a common trait of condensed display capitals" }],
    [pairKey(0x31, 0x49), { text: "kept: the face draws the figure one as a plain stem, like its I" }],
    [pairKey(0x27, 0x2019), { text: "kept: the face draws the typewriter apostrophe as the typographic one" }],
    [pairKey(0xB7, 0x2022), { text: "kept: the face draws the bullet as its middle dot" }],
    [pairKey(0x58, 0xD7), { text: "kept: the face draws the multiplication sign as its small-capital x, which reads as a multiplication sign" }],
]);

/// A glyph's ink at the atlas scale, from the lower-left corner of its outline's box.
function inkImage(contours, upem) {
    const bb = bounds(contours);
    if (!bb) return null;
    const s = pixelsPerEm / upem;
    const width = Math.ceil((bb.r - bb.l) * s) + 1;
    const height = Math.ceil((bb.t - bb.b) * s) + 1;
    return { bb, width, height, cov: rasterise(contours, s, bb.l, bb.b, width, height, 4) };
}

function sameInk(p, q) {
    if (p.width !== q.width || p.height !== q.height) return false;
    let difference = 0, ink = 0;
    for (let n = 0; n < p.cov.length; n++) {
        difference += Math.abs(p.cov[n] - q.cov[n]);
        ink += Math.max(p.cov[n], q.cov[n]);
    }
    return ink > 0 && difference < sameInkFraction * ink;
}

/// Every pair of characters drawn with one outline. letters: Map cp -> contours.
export function sharedOutlinePairs(letters, upem) {
    const images = [...letters].map(([cp, contours]) => ({ cp, image: inkImage(contours, upem) })).filter((e) => e.image);
    const pairs = [];
    for (let i = 0; i < images.length; i++) {
        for (let j = i + 1; j < images.length; j++) {
            if (sameInk(images[i].image, images[j].image)) {
                pairs.push({ a: images[i].cp, b: images[j].cp,
                    heightApart: Math.abs(images[i].image.bb.b - images[j].image.bb.b) > 0.1 * upem });
            }
        }
    }
    return pairs;
}

/// The pairs judged: case pairs counted, every other pair (by capital form,
/// without repeats) with its verdict, in code point order.
export function judgeSharedOutlines(pairs) {
    let casePairs = 0;
    const judged = new Map();
    for (const { a, b, heightApart } of pairs) {
        if (upper(a) === upper(b)) {
            casePairs++;
            continue;
        }
        const [p, q] = [upper(a), upper(b)].sort((x, y) => x - y);
        const key = pairKey(p, q);
        if (judged.has(key)) continue;
        let verdict = verdicts.get(key);
        if (!verdict && heightApart) verdict = { text: "kept: one mark set at two heights" };
        if (!verdict) {
            throw new Error(`${hex(p)} and ${hex(q)} are drawn with one outline and no rule judges them; ` +
                "look at them and add a verdict to lib/sameoutlines.mjs");
        }
        judged.set(key, { a: p, b: q, mend: !!verdict.mend, verdict: verdict.text });
    }
    return { casePairs, pairs: [...judged.values()].sort((x, y) => x.a - y.a || x.b - y.b) };
}
