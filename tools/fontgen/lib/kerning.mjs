// Kerning as a shaping engine applies it: each ordered pair of the face's
// code points is shaped on its own (ligatures and contextual alternates
// off) and the change of the first glyph's advance is the pair's value.
// Composed letters kern as the base letter they were built on.

export function kerningPairs(font, glyphs) {
    const cache = new Map();
    const valueOf = (a, b) => {
        const key = a * 0x110000 + b;
        if (cache.has(key)) return cache.get(key);
        const shaped = font.shape([font.swaps.get(a) ?? a, font.swaps.get(b) ?? b]);
        let d = 0;
        if (shaped.length === 2) d = shaped[0].xAdvance - font.advance(shaped[0].codepoint);
        cache.set(key, d);
        return d;
    };
    const sorted = glyphs.slice().sort((p, q) => p.cp - q.cp);
    const pairs = [];
    for (const a of sorted) {
        for (const b of sorted) {
            const adjustment = Math.fround(valueOf(a.kerningSource, b.kerningSource) / font.upem);
            if (adjustment !== 0) pairs.push({ first: a.cp, second: b.cp, adjustment });
        }
    }
    return pairs;
}
