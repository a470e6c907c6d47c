// Distance fields from msdfgen (through its Node binding) and the atlas
// pixel store they are copied into, rows counted from the bottom.

import { createRequire } from "node:module";
import { msdfgenShape } from "./outline.mjs";

const require = createRequire(import.meta.url);
const msdfgen = require("@circuitly/msdfgen");

/// RGBA pixels of one glyph box, row 0 = bottom row.
export function glyphField(contours, box) {
    return msdfgen.generateMTSDF(msdfgenShape(contours), {
        scale: box.scale,
        range: box.rangeUnits,
        translate: box.translate,
        width: box.width,
        height: box.height,
    });
}

/// The binding's buffer order is not what its documentation says; check it
/// on a square that fills only the lower-left quarter of a small bitmap.
export function checkBottomRowFirst() {
    const sq = [[
        { type: "linear", points: [{ x: 0, y: 0 }, { x: 8, y: 0 }] },
        { type: "linear", points: [{ x: 8, y: 0 }, { x: 8, y: 8 }] },
        { type: "linear", points: [{ x: 8, y: 8 }, { x: 0, y: 8 }] },
        { type: "linear", points: [{ x: 0, y: 8 }, { x: 0, y: 0 }] },
    ]];
    const px = msdfgen.generateMTSDF(msdfgenShape(sq), { scale: 1, range: 4, translate: { x: 0, y: 0 }, width: 16, height: 16 });
    const alphaAt = (x, row) => px[(row * 16 + x) * 4 + 3];
    if (!(alphaAt(2, 2) > 128 && alphaAt(2, 13) < 128)) {
        throw new Error("msdfgen binding no longer returns the bottom row first");
    }
}

export class AtlasPixels {
    constructor(width, height) {
        this.width = width;
        this.height = height;
        this.data = new Uint8Array(width * height * 4);
    }

    /// Copies a glyph field (bottom row first) with its lower-left corner at (x, y).
    put(field, x, y, w, h) {
        for (let row = 0; row < h; row++) {
            const src = row * w * 4;
            const dst = ((y + row) * this.width + x) * 4;
            this.data.set(field.subarray(src, src + w * 4), dst);
        }
    }

    /// Rows reversed: the top row first, as a PNG stores them.
    topRowFirst() {
        const out = Buffer.alloc(this.data.length);
        const stride = this.width * 4;
        for (let row = 0; row < this.height; row++) {
            out.set(this.data.subarray(row * stride, (row + 1) * stride), (this.height - 1 - row) * stride);
        }
        return out;
    }
}
