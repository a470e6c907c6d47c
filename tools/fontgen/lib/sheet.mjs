// A contact sheet per face: every glyph drawn from the atlas through the
// same distance-field maths as the letter shader, black on white, in table
// order, sixteen to a row, on a common baseline per row.

import { PNG } from "pngjs";
import { renderFromAtlas } from "./render.mjs";

const columns = 16;
const emPixels = 96;

export function contactSheet(built) {
    const { face, glyphs, atlas } = built;
    const k = emPixels / face.em;
    let below = 0, above = 0, leftmost = 0, rightmost = 0;
    for (const g of glyphs) {
        below = Math.max(below, -g.planeBottom);
        above = Math.max(above, g.planeTop);
        leftmost = Math.min(leftmost, g.planeLeft);
        rightmost = Math.max(rightmost, g.planeRight, g.advance);
    }
    const widest = rightmost - leftmost;
    const pad = 8;
    const cellW = Math.ceil(widest * emPixels) + 2 * pad;
    const cellH = Math.ceil((below + above) * emPixels) + 2 * pad;
    const rows = Math.ceil(glyphs.length / columns);
    const width = cellW * columns, height = cellH * rows;
    const img = new Uint8Array(width * height).fill(255);
    glyphs.forEach((g, n) => {
        const cx = (n % columns) * cellW, cy = Math.floor(n / columns) * cellH;
        // cell frame and baseline in light grey
        const baseRow = cy + pad + Math.ceil(above * emPixels);
        for (let x = cx; x < cx + cellW; x++) { img[cy * width + x] = 200; img[baseRow * width + x] = 230; }
        for (let y = cy; y < cy + cellH; y++) img[y * width + cx] = 200;
        if (g.atlasRight <= g.atlasLeft) return;
        const r = renderFromAtlas(atlas, g, face.range, k);
        const left = cx + pad + Math.round((g.planeLeft - leftmost) * emPixels);
        const top = baseRow - Math.round(g.planeTop * emPixels);
        for (let j = 0; j < r.height; j++) {
            const y = top + (r.height - 1 - j);
            if (y < cy || y >= cy + cellH) continue;
            for (let i = 0; i < r.width; i++) {
                const x = left + i;
                if (x >= cx + cellW) break;
                const c = r.cov[j * r.width + i];
                if (c > 0) img[y * width + x] = Math.min(img[y * width + x], Math.round(255 * (1 - c)));
            }
        }
    });
    const png = new PNG({ width, height, colorType: 0, inputColorType: 0, bitDepth: 8, inputHasAlpha: false });
    png.data = Buffer.from(img);
    return PNG.sync.write(png, { colorType: 0, inputColorType: 0, deflateLevel: 9 });
}
