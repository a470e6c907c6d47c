// The little-endian binary glyph (40 bytes a record) and kerning (12 bytes)
// tables that the module embeds as they are.

export function glyphTable(glyphs) {
    const buf = Buffer.alloc(glyphs.length * 40);
    glyphs.forEach((g, i) => {
        const o = i * 40;
        buf.writeUInt32LE(g.cp, o);
        buf.writeFloatLE(g.advance, o + 4);
        buf.writeFloatLE(g.planeLeft, o + 8);
        buf.writeFloatLE(g.planeBottom, o + 12);
        buf.writeFloatLE(g.planeRight, o + 16);
        buf.writeFloatLE(g.planeTop, o + 20);
        buf.writeInt32LE(g.atlasLeft, o + 24);
        buf.writeInt32LE(g.atlasBottom, o + 28);
        buf.writeInt32LE(g.atlasRight, o + 32);
        buf.writeInt32LE(g.atlasTop, o + 36);
    });
    return buf;
}

export function kerningTable(pairs) {
    const buf = Buffer.alloc(pairs.length * 12);
    pairs.forEach((p, i) => {
        buf.writeInt32LE(p.first, i * 12);
        buf.writeInt32LE(p.second, i * 12 + 4);
        buf.writeFloatLE(p.adjustment, i * 12 + 8);
    });
    return buf;
}
