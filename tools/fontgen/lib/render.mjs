// Draws a glyph from its atlas the way the letter shader does: bilinear
// samples, the median of red, green and blue, and a one-pixel ramp.

/// Coverage (0..1) of a glyph box drawn k screen pixels per atlas pixel.
/// Returns { width, height, cov } with row 0 at the bottom.
export function renderFromAtlas(atlas, g, range, k) {
    const width = Math.round((g.atlasRight - g.atlasLeft) * k);
    const height = Math.round((g.atlasTop - g.atlasBottom) * k);
    const cov = new Float32Array(width * height);
    const W = atlas.width, H = atlas.height, d = atlas.data;
    const screenRange = Math.max(range * k, 1);
    // Per-column sample positions are the same for every row.
    const x0 = new Int32Array(width), x1 = new Int32Array(width), fx = new Float32Array(width);
    for (let i = 0; i < width; i++) {
        const ax = g.atlasLeft + (i + 0.5) / k - 0.5;
        const xf = Math.floor(ax);
        fx[i] = ax - xf;
        x0[i] = Math.min(Math.max(xf, 0), W - 1);
        x1[i] = Math.min(Math.max(xf + 1, 0), W - 1);
    }
    for (let j = 0; j < height; j++) {
        const ay = g.atlasBottom + (j + 0.5) / k - 0.5;
        const yf = Math.floor(ay);
        const fy = ay - yf;
        const y0 = Math.min(Math.max(yf, 0), H - 1) * W;
        const y1 = Math.min(Math.max(yf + 1, 0), H - 1) * W;
        for (let i = 0; i < width; i++) {
            const tx = fx[i];
            // Each channel is interpolated first and the median taken after, as on the GPU.
            const o00 = (y0 + x0[i]) * 4, o10 = (y0 + x1[i]) * 4, o01 = (y1 + x0[i]) * 4, o11 = (y1 + x1[i]) * 4;
            let a = d[o00] + (d[o10] - d[o00]) * tx;
            let b = d[o01] + (d[o11] - d[o01]) * tx;
            const r = a + (b - a) * fy;
            a = d[o00 + 1] + (d[o10 + 1] - d[o00 + 1]) * tx;
            b = d[o01 + 1] + (d[o11 + 1] - d[o01 + 1]) * tx;
            const gg = a + (b - a) * fy;
            a = d[o00 + 2] + (d[o10 + 2] - d[o00 + 2]) * tx;
            b = d[o01 + 2] + (d[o11 + 2] - d[o01 + 2]) * tx;
            const bl = a + (b - a) * fy;
            const m = Math.max(Math.min(r, gg), Math.min(Math.max(r, gg), bl)) / 255;
            const sd = (m - 0.5) * screenRange;
            cov[j * width + i] = Math.min(Math.max(sd + 0.5, 0), 1);
        }
    }
    return { width, height, cov };
}
