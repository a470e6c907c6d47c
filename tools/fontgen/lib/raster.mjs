// Reference rasteriser for the quality gate: coverage of an outline under
// the non-zero rule, exact along x and sampled on `sub` rows per pixel.

import { pointAt } from "./outline.mjs";

function edgesOf(contours, map) {
    const edges = [];
    for (const contour of contours) {
        const pts = [];
        for (const seg of contour) {
            const q = seg.points.map(map);
            let len = 0;
            for (let i = 1; i < q.length; i++) len += Math.hypot(q[i].x - q[i - 1].x, q[i].y - q[i - 1].y);
            const n = seg.type === "linear" ? 1 : Math.max(4, Math.ceil(Math.sqrt(len) * 1.5));
            for (let i = 0; i < n; i++) pts.push(map(pointAt(seg, i / n)));
        }
        for (let i = 0; i < pts.length; i++) {
            const p = pts[i], r = pts[(i + 1) % pts.length];
            if (p.y === r.y) continue;
            const up = r.y > p.y;
            const lo = up ? p : r, hi = up ? r : p;
            edges.push({ y0: lo.y, y1: hi.y, x0: lo.x, slope: (hi.x - lo.x) / (hi.y - lo.y), dir: up ? 1 : -1 });
        }
    }
    return edges.sort((a, b) => a.y0 - b.y0);
}

/// Coverage of `width` x `height` pixels (row 0 at the bottom); a font-unit
/// point p lands on pixel coordinates ((p.x - ox) * s, (p.y - oy) * s).
export function rasterise(contours, s, ox, oy, width, height, sub = 8) {
    const cov = new Float32Array(width * height);
    const edges = edgesOf(contours, (p) => ({ x: (p.x - ox) * s, y: (p.y - oy) * s }));
    let next = 0;
    let active = [];
    const w = 1 / sub;
    const xs = [];
    for (let j = 0; j < height; j++) {
        for (let q = 0; q < sub; q++) {
            const y = j + (q + 0.5) * w;
            while (next < edges.length && edges[next].y0 <= y) active.push(edges[next++]);
            active = active.filter((e) => e.y1 > y);
            xs.length = 0;
            for (const e of active) if (e.y0 <= y) xs.push({ x: e.x0 + (y - e.y0) * e.slope, d: e.dir });
            xs.sort((a, b) => a.x - b.x);
            let wind = 0;
            let start = 0;
            const row = j * width;
            for (const c of xs) {
                const before = wind;
                wind += c.d;
                if (before === 0 && wind !== 0) start = c.x;
                else if (before !== 0 && wind === 0) addSpan(cov, row, width, start, c.x, w);
            }
        }
    }
    return cov;
}

function addSpan(cov, row, width, xa, xb, weight) {
    xa = Math.max(0, xa);
    xb = Math.min(width, xb);
    if (xb <= xa) return;
    const ia = Math.floor(xa), ib = Math.floor(xb);
    if (ia === ib) {
        cov[row + ia] += (xb - xa) * weight;
        return;
    }
    cov[row + ia] += (ia + 1 - xa) * weight;
    for (let i = ia + 1; i < ib; i++) cov[row + i] += weight;
    if (ib < width) cov[row + ib] += (xb - ib) * weight;
}
