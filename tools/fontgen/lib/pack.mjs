// Shelf packing of glyph boxes into an atlas of fixed width. Rows are filled
// from the bottom of the atlas upwards, tallest boxes first; ties are broken
// by code point so the layout never depends on anything but the data.
// Boxes keep one empty texel between them: without it the bilinear sample
// in the outer half texel of a box mixes in the neighbour's channels, whose
// median can land near 0.5 and draw a faint line along the box edge.

const gap = 1;

export function packBoxes(items, atlasWidth) {
    const order = items
        .filter((it) => it.box)
        .sort((p, q) => q.box.height - p.box.height || q.box.width - p.box.width || p.cp - q.cp);
    let x = 0;
    let rowBottom = 0;
    let rowHeight = 0;
    for (const it of order) {
        if (it.box.width > atlasWidth) throw new Error("glyph wider than the atlas");
        if (x + it.box.width > atlasWidth) {
            rowBottom += rowHeight + gap;
            x = 0;
            rowHeight = 0;
        }
        it.atlasLeft = x;
        it.atlasBottom = rowBottom;
        x += it.box.width + gap;
        rowHeight = Math.max(rowHeight, it.box.height);
    }
    return rowBottom + rowHeight;
}
