// msdfgen's binding always re-orients contours by ray parity, which is only
// right when no two contours overlap. Glyphs whose fill under the non-zero
// rule differs from their fill under the even-odd rule (overlapping
// contours: a horn or a bar laid over a stem, or a font's own overlapping
// strokes) are replaced by the union of their contours, traced as fine
// polylines, so the distance field sees the same shape the font means.

import { createRequire } from "node:module";
import { pointAt } from "./outline.mjs";

const require = createRequire(import.meta.url);
const ClipperLib = require("clipper-lib");

const unitsToInt = 64; // clipper works on integers: 1/64 font unit

function toPaths(contours, tolerance) {
    return contours.map((contour) => {
        const path = [];
        for (const seg of contour) {
            let len = 0;
            for (let i = 1; i < seg.points.length; i++) {
                len += Math.hypot(seg.points[i].x - seg.points[i - 1].x, seg.points[i].y - seg.points[i - 1].y);
            }
            // Chord error of a curve split n ways is about len / (8 n^2) relative to its bend.
            const n = seg.type === "linear" ? 1 : Math.max(2, Math.ceil(Math.sqrt(len / (8 * tolerance))));
            for (let i = 0; i < n; i++) {
                const p = pointAt(seg, i / n);
                path.push({ X: Math.round(p.x * unitsToInt), Y: Math.round(p.y * unitsToInt) });
            }
        }
        return path;
    });
}

// Area enclosed, holes subtracted: outer paths and holes run opposite ways.
function area(paths) {
    return Math.abs(paths.reduce((s, p) => s + ClipperLib.Clipper.Area(p), 0));
}

function union(paths, fill) {
    const c = new ClipperLib.Clipper();
    c.AddPaths(paths, ClipperLib.PolyType.ptSubject, true);
    const out = new ClipperLib.Paths();
    c.Execute(ClipperLib.ClipType.ctUnion, out, fill, fill);
    return out;
}

/// The contours unchanged when they do not overlap, otherwise their union.
/// Returns { contours, resolved }.
export function withoutOverlaps(contours, upem) {
    const tolerance = upem / 4096;
    const paths = toPaths(contours, tolerance);
    const nonZero = union(paths, ClipperLib.PolyFillType.pftNonZero);
    const evenOdd = union(paths, ClipperLib.PolyFillType.pftEvenOdd);
    const a = area(nonZero), b = area(evenOdd);
    // A contour that crosses itself into a reversed loop fills the same
    // under both rules, but its signed area gives it away.
    const signed = area(paths);
    // Any difference beyond rounding counts, however small: a thin sliver
    // laid over a stem is enough to make the re-orientation cut a hole.
    const tolerance2 = 0.25 * unitsToInt * unitsToInt;
    if (Math.abs(a - b) <= tolerance2 && Math.abs(a - signed) <= tolerance2) return { contours, resolved: false };
    const resolved = nonZero.map((path) => {
        const pts = path.map((p) => ({ x: p.X / unitsToInt, y: p.Y / unitsToInt }));
        return pts.map((p, i) => ({ type: "linear", points: [p, pts[(i + 1) % pts.length]] }));
    });
    return { contours: resolved, resolved: true };
}
