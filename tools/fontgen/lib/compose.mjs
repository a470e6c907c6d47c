// Builds the letters a face lacks from the face's own base letters and
// accents. Marks the font carries as combining marks are placed by HarfBuzz
// through the font's anchors; the others are set over (or under) the base
// with the clearance the face uses for its own precomposed accented letters.
// Accents no face of that kind has (hook above, horn) come from the face's
// own shapes where that works, else from a donor face scaled to the face.

import { bounds, transformed, translated } from "./outline.mjs";

const GRAVE = 0x300, ACUTE = 0x301, CIRCUMFLEX = 0x302, TILDE = 0x303, BREVE = 0x306;
const HOOK = 0x309, HORN = 0x31B, DOT_BELOW = 0x323;
const aboveMarks = [GRAVE, ACUTE, CIRCUMFLEX, TILDE, BREVE, HOOK];

// Order in which marks are added to a base: horn, then the vowel's own
// circumflex or breve, then the tone mark above, then the dot below.
const additionRank = { [HORN]: 0, [CIRCUMFLEX]: 1, [BREVE]: 1, [GRAVE]: 2, [ACUTE]: 2, [TILDE]: 2, [HOOK]: 2, [DOT_BELOW]: 3 };

// Capital and small reference letters from which a face's accent is taken.
const accentReference = {
    [GRAVE]: [0xC0, 0xE0], [ACUTE]: [0xC1, 0xE1], [CIRCUMFLEX]: [0xC2, 0xE2],
    [TILDE]: [0xC3, 0xE3], [BREVE]: [0x102, 0x103],
};
const spacingAccent = { [GRAVE]: 0x60, [ACUTE]: 0xB4, [CIRCUMFLEX]: 0x2C6, [TILDE]: 0x2DC, [BREVE]: 0x2D8 };

const markName = {
    [GRAVE]: "grave", [ACUTE]: "acute", [CIRCUMFLEX]: "circumflex", [TILDE]: "tilde", [BREVE]: "breve",
    [HOOK]: "hook above", [HORN]: "horn", [DOT_BELOW]: "dot below",
};

const isUpper = (cp) => String.fromCodePoint(cp).toLowerCase() !== String.fromCodePoint(cp);
const boxCenterX = (bb) => (bb.l + bb.r) / 2;

function decompose(cp) {
    const parts = [...String.fromCodePoint(cp).normalize("NFD")].map((c) => c.codePointAt(0));
    return { base: parts[0], marks: parts.slice(1) };
}

function composeString(base, marks) {
    const s = String.fromCodePoint(base, ...marks).normalize("NFC");
    const cps = [...s].map((c) => c.codePointAt(0));
    return cps.length === 1 ? cps[0] : undefined;
}

const sameContour = (p, q) => JSON.stringify(p) === JSON.stringify(q);

/// Contours of a precomposed letter that are not its base letter's and lie above it.
function accentContours(letter, base) {
    const baseBox = bounds(base);
    const rest = letter.filter((c) => !base.some((b) => sameContour(b, c)));
    const candidates = rest.length < letter.length ? rest : letter;
    return candidates.filter((c) => bounds([c]).b > baseBox.t - 0.02 * (baseBox.t - baseBox.b));
}

export class LetterComposer {
    /// font: the face's FontFile; donor: FontFile of a face with all marks;
    /// turnedForms: the face's { cp, from, fault } records (see faces.mjs).
    constructor(font, donor, letterDonor, turnedForms = []) {
        this.font = font;
        this.turnedForms = new Map(turnedForms.map((t) => [t.cp, t]));
        this.donor = donor?.font;
        this.donorName = donor?.name;
        this.letterDonor = letterDonor?.font;
        this.letterDonorName = letterDonor?.name;
        this.glyphs = new Map(); // cp -> { contours, advance, kerningSource, how, markBox, baseBox }
        this.hasMarkAnchors = font.face.getTableFeatureTags("GPOS").includes("mark");
        this.hasMarkStacking = font.face.getTableFeatureTags("GPOS").includes("mkmk");
        this.capHeight = bounds(this.outlineOf(0x48)).t;
        this.xHeight = bounds(this.outlineOf(0x78)).t;
    }

    outlineOf(cp) {
        return this.font.outline(this.font.glyph(cp));
    }

    /// The letter as the face draws it: its own glyph or one composed before.
    letter(cp) {
        if (this.glyphs.has(cp)) return this.glyphs.get(cp);
        if (this.turnedForms.has(cp)) {
            const rec = this.turned(this.turnedForms.get(cp));
            this.glyphs.set(cp, rec);
            return rec;
        }
        if (!this.font.has(cp)) return this.compose(cp);
        const g = this.font.glyph(cp);
        const contours = this.font.outline(g);
        const { base, marks } = decompose(cp);
        const rec = { contours, advance: this.font.advance(g), kerningSource: cp, how: null };
        if (marks.length > 0 && this.font.has(base)) {
            const baseContours = this.outlineOf(base);
            rec.baseBox = bounds(baseContours);
            const acc = accentContours(contours, baseContours);
            rec.markBox = acc.length ? bounds(acc) : null;
        } else {
            rec.baseBox = bounds(contours);
            rec.markBox = null;
        }
        this.glyphs.set(cp, rec);
        return rec;
    }

    // An accent of the face, as contours placed over the reference letter
    // of the right case, with that letter's box.
    accent(mark, upper) {
        const key = `${mark}:${upper}`;
        this.accentCache ??= new Map();
        if (this.accentCache.has(key)) return this.accentCache.get(key);
        let result = null;
        const refs = accentReference[mark];
        const refBase = upper ? 0x41 : 0x61;
        if (refs && this.font.has(refs[upper ? 0 : 1]) && this.font.has(refBase)) {
            const baseContours = this.outlineOf(refBase);
            const acc = accentContours(this.outlineOf(refs[upper ? 0 : 1]), baseContours);
            if (acc.length) result = { contours: acc, refBox: bounds(baseContours), source: "own" };
        }
        if (!result && spacingAccent[mark] && this.font.has(spacingAccent[mark])) {
            // A spacing accent sits at small-letter height; set it over the
            // reference letter with the clearance of the face's acute.
            const acute = this.accent(ACUTE, upper);
            const sp = this.outlineOf(spacingAccent[mark]);
            const spBox = bounds(sp);
            if (acute) {
                const aBox = bounds(acute.contours);
                const moved = translated(sp, boxCenterX(acute.refBox) - boxCenterX(spBox), aBox.b - spBox.b);
                result = { contours: moved, refBox: acute.refBox, source: "own spacing accent" };
            }
        }
        if (!result && mark === HOOK) result = this.hookFromQuestionMark(upper);
        this.accentCache.set(key, result);
        return result;
    }

    // The hook above drawn from the face's own question mark without its dot,
    // scaled to the height of the face's acute.
    hookFromQuestionMark(upper) {
        const acute = this.accent(ACUTE, upper);
        if (!acute || !this.font.has(0x3F)) return null;
        const q = this.outlineOf(0x3F);
        const byBottom = q.map((c) => ({ c, b: bounds([c]) })).sort((p, r) => p.b.b - r.b.b);
        const hook = byBottom.length > 1 ? byBottom.slice(1).map((e) => e.c) : q;
        const hBox = bounds(hook);
        const aBox = bounds(acute.contours);
        const s = ((aBox.t - aBox.b) * 1.35) / (hBox.t - hBox.b);
        let placed = transformed(hook, { a: s, d: s });
        const pBox = bounds(placed);
        placed = translated(placed, boxCenterX(acute.refBox) - boxCenterX(pBox), aBox.b - pBox.b);
        return { contours: placed, refBox: acute.refBox, source: "own question mark" };
    }

    // The horn from the donor face, scaled to this face, relative to the
    // base's right side and top as the donor sets it.
    hornFor(base, baseBox) {
        const d = this.donor;
        // The combining grapheme joiner keeps HarfBuzz from composing the
        // donor's own precomposed letter, so the horn keeps its anchor offset.
        const shaped = d.shape([base, 0x34F, HORN]);
        if (shaped.length !== 3) return null;
        const dBase = d.outline(shaped[0].codepoint);
        const penX = shaped[0].xAdvance + shaped[1].xAdvance;
        const dHorn = translated(d.outline(shaped[2].codepoint), penX + shaped[2].xOffset, shaped[2].yOffset);
        const dBaseBox = bounds(dBase);
        const dHornBox = bounds(dHorn);
        const upper = isUpper(base);
        const dRef = upper ? bounds(d.outline(d.glyph(0x48))).t : bounds(d.outline(d.glyph(0x78))).t;
        const ref = upper ? this.capHeight : this.xHeight;
        const s = ref / dRef;
        let horn = transformed(dHorn, { a: s, d: s });
        const hBox = bounds(horn);
        horn = translated(horn,
            baseBox.r + (dHornBox.l - dBaseBox.r) * s - hBox.l,
            baseBox.t + (dHornBox.b - dBaseBox.t) * s - hBox.b);
        return horn;
    }

    // Dot below from the face's own full stop, under the base with the
    // clearance of its capital acute.
    dotBelow(baseBox, upper) {
        const dot = this.outlineOf(0x2E);
        const dBox = bounds(dot);
        const acute = this.accent(ACUTE, upper) ?? this.accent(ACUTE, !upper);
        const gap = acute ? Math.max(bounds(acute.contours).b - acute.refBox.t, 0.02 * this.capHeight) : 0.06 * this.capHeight;
        return translated(dot, boxCenterX(baseBox) - boxCenterX(dBox), baseBox.b - gap - dBox.t);
    }

    compose(cp) {
        let rec;
        if (cp === 0x110 && this.font.has(0xD0)) rec = this.copyOf(0xD0, 0x44, "copy of U+00D0");
        else if (cp === 0x111) rec = this.strokedSmallD();
        else if (cp === 0x60) rec = this.mirroredAcute();
        else if (cp === 0xDF) rec = this.donated(cp);
        else rec = this.composeMarks(cp);
        this.glyphs.set(cp, rec);
        return rec;
    }

    // An inverted mark as its upright mark turned in place: rotated by 180
    // degrees about the centre of its box, so that it keeps the upright mark's
    // box (as the capitals-only faces set both between baseline and cap
    // height) and the character keeps its own advance and kerning.
    turned({ cp, from }) {
        const upright = this.outlineOf(from);
        const bb = bounds(upright);
        const contours = transformed(upright, { a: -1, d: -1, e: bb.l + bb.r, f: bb.b + bb.t });
        const own = this.font.glyph(cp);
        return { contours, advance: own !== undefined ? this.font.advance(own) : this.font.advance(this.font.glyph(from)),
            kerningSource: cp, how: `${hexName(from)} turned`, baseBox: bounds(contours), markBox: null };
    }

    copyOf(src, kerningSource, how) {
        const s = this.letter(src);
        return { ...s, kerningSource, how };
    }

    composeMarks(cp) {
        const { base, marks } = decompose(cp);
        if (marks.length === 0) throw new Error(`no way to compose U+${cp.toString(16)}`);
        // Let HarfBuzz place marks the font has as anchored combining marks.
        if (this.hasMarkAnchors && marks.every((m) => this.font.has(m)) && (marks.length === 1 || this.hasMarkStacking)) {
            return this.shapedWithAnchors(cp, base, marks);
        }
        const ordered = marks.slice().sort((p, q) => additionRank[p] - additionRank[q]);
        const last = ordered[ordered.length - 1];
        const prevMarks = ordered.slice(0, -1);
        const prevCp = prevMarks.length ? composeString(base, prevMarks) : base;
        if (prevCp === undefined) throw new Error(`no intermediate letter for U+${cp.toString(16)}`);
        const dotless = base === 0x69 && prevMarks.length === 0 && aboveMarks.includes(last);
        const prev = this.letter(dotless && this.font.has(0x131) ? 0x131 : prevCp);
        const upper = isUpper(base);
        const baseBox = prev.baseBox ?? bounds(prev.contours);
        let added;
        let how;
        if (last === DOT_BELOW) {
            added = this.dotBelow(baseBox, upper);
            how = "dot below from the face's full stop";
        } else if (last === HORN) {
            added = this.hornFor(base, baseBox);
            how = `horn from ${this.donorName}`;
        } else {
            const acc = this.accent(last, upper);
            if (!acc) throw new Error(`no ${markName[last]} in the face for U+${cp.toString(16)}`);
            added = prev.markBox ? this.stackedMark(acc, prev.markBox, last) : this.markOver(acc, baseBox);
            how = `${markName[last]} (${acc.source})`;
        }
        const contours = [...prev.contours, ...added];
        const addedBox = bounds(added);
        const isAbove = aboveMarks.includes(last);
        return {
            contours,
            advance: prev.advance,
            kerningSource: base === 0x131 ? 0x69 : base,
            how: `${hexName(prevCp)} + ${how}`,
            baseBox,
            markBox: isAbove ? addedBox : prev.markBox,
        };
    }

    markOver(acc, baseBox) {
        return translated(acc.contours, boxCenterX(baseBox) - boxCenterX(acc.refBox), baseBox.t - acc.refBox.t);
    }

    // A tone mark over a circumflex goes to its upper right; over a breve,
    // and a tilde over anything, it stacks centred.
    stackedMark(acc, markBox, mark) {
        const aBox = bounds(acc.contours);
        const gap = 0.04 * this.capHeight;
        if (mark === ACUTE || mark === GRAVE || mark === HOOK) {
            const s = 0.85;
            let m = transformed(acc.contours, { a: s, d: s });
            const mBox = bounds(m);
            const sideBySide = markBox.r - 0.25 * (mBox.r - mBox.l) - mBox.l;
            return translated(m, sideBySide, markBox.b + 0.5 * (markBox.t - markBox.b) - mBox.b);
        }
        return translated(acc.contours, boxCenterX(markBox) - boxCenterX(aBox), markBox.t + gap - aBox.b);
    }

    shapedWithAnchors(cp, base, marks) {
        const shaped = this.font.shape([base, ...marks]);
        let x = 0;
        const contours = [];
        for (const g of shaped) {
            contours.push(...translated(this.font.outline(g.codepoint), x + g.xOffset, g.yOffset));
            x += g.xAdvance;
        }
        const baseRec = this.letter(base);
        const baseBox = bounds(baseRec.contours);
        const all = bounds(contours);
        return {
            contours,
            advance: x,
            kerningSource: base,
            how: `${hexName(base)} + ${marks.map((m) => markName[m]).join(" + ")} placed by the font's mark anchors`,
            baseBox,
            markBox: all.t > baseBox.t ? { l: all.l, r: all.r, b: baseBox.t, t: all.t } : null,
        };
    }

    // đ: the face's d with a bar across its stem, as thick as the face's hyphen.
    strokedSmallD() {
        const d = this.letter(0x64);
        const dBox = bounds(d.contours);
        const hy = bounds(this.outlineOf(0x2D));
        const thick = hy.t - hy.b;
        const y = (this.xHeight + dBox.t) / 2 + thick * 0.1;
        const stem = inkSpans(d.contours, y).pop();
        const w = stem[1] - stem[0];
        const l = stem[0] - 0.6 * w, r = Math.min(stem[1] + 0.3 * w, dBox.r + 0.3 * w);
        const b = y - thick / 2, t = y + thick / 2;
        const bar = [[
            { type: "linear", points: [{ x: l, y: b }, { x: r, y: b }] },
            { type: "linear", points: [{ x: r, y: b }, { x: r, y: t }] },
            { type: "linear", points: [{ x: r, y: t }, { x: l, y: t }] },
            { type: "linear", points: [{ x: l, y: t }, { x: l, y: b }] },
        ]];
        return { contours: [...d.contours, ...bar], advance: d.advance, kerningSource: 0x64,
            how: "U+0064 + bar as thick as the face's hyphen", baseBox: dBox, markBox: null };
    }

    // The grave accent as the face's acute (from its á) mirrored in place.
    mirroredAcute() {
        const acc = this.accent(ACUTE, false);
        const aBox = bounds(acc.contours);
        const cx = boxCenterX(aBox);
        const m = transformed(acc.contours, { a: -1, e: 2 * cx });
        const a = this.letter(0x61);
        return { contours: m, advance: a.advance, kerningSource: 0x60, how: "acute of U+00E1 mirrored",
            baseBox: bounds(m), markBox: null };
    }

    // A letter the face lacks entirely, taken from the donor at the face's cap height.
    donated(cp) {
        const d = this.letterDonor;
        const g = d.glyph(cp);
        const s = this.capHeight / bounds(d.outline(d.glyph(0x48))).t;
        const out = transformed(d.outline(g), { a: s, d: s });
        const box = bounds(out);
        const adv = this.font.has(0x61) ? this.letter(0x61).advance : d.advance(g) * s;
        const lsb = (adv - (box.r - box.l)) / 2;
        const placed = translated(out, lsb - box.l, 0);
        return { contours: placed, advance: adv, kerningSource: cp, how: `donated by ${this.letterDonorName}, scaled by ${s.toFixed(4)}`,
            baseBox: bounds(placed), markBox: null };
    }
}

function hexName(cp) {
    return "U+" + cp.toString(16).toUpperCase().padStart(4, "0");
}

/// Ink intervals of the outline along the horizontal line at y (non-zero winding).
export function inkSpans(contours, y) {
    const crossings = [];
    for (const poly of contoursToPolylines(contours)) {
        for (let i = 0; i < poly.length; i++) {
            const p = poly[i], q = poly[(i + 1) % poly.length];
            if ((p.y <= y) !== (q.y <= y)) {
                crossings.push({ x: p.x + ((y - p.y) / (q.y - p.y)) * (q.x - p.x), w: q.y > p.y ? 1 : -1 });
            }
        }
    }
    crossings.sort((p, q) => p.x - q.x);
    const spans = [];
    let wind = 0;
    let start = 0;
    for (const c of crossings) {
        const before = wind;
        wind += c.w;
        if (before === 0 && wind !== 0) start = c.x;
        else if (before !== 0 && wind === 0) spans.push([start, c.x]);
    }
    return spans;
}

function contoursToPolylines(contours) {
    return contours.map((contour) => {
        const pts = [];
        for (const seg of contour) {
            const n = seg.type === "linear" ? 1 : 16;
            for (let i = 0; i < n; i++) {
                const t = i / n, u = 1 - t, p = seg.points;
                if (seg.type === "linear") pts.push({ x: u * p[0].x + t * p[1].x, y: u * p[0].y + t * p[1].y });
                else if (seg.type === "quadratic") pts.push({
                    x: u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
                    y: u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y });
                else pts.push({
                    x: u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                    y: u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y });
            }
        }
        return pts;
    });
}
