// Glyph outlines as plain contours of line, quadratic and cubic segments in
// font units, y up: the form msdfgen takes, and what the rasteriser of the
// quality gate and the letter composer work on.

const pointCount = { linear: 2, quadratic: 3, cubic: 4 };

/// Reads a glyph's outline from HarfBuzz (composites come out flattened).
export function outlineFromFont(font, glyphId) {
    const contours = [];
    let contour = null;
    let start = null;
    let pen = null;
    const close = () => {
        if (contour && pen && (pen.x !== start.x || pen.y !== start.y)) {
            contour.push({ type: "linear", points: [pen, start] });
        }
        if (contour && contour.length > 0) contours.push(contour);
        contour = null;
    };
    for (const cmd of font.glyphToJson(glyphId)) {
        const v = cmd.values;
        if (cmd.type === "M") {
            close();
            contour = [];
            start = pen = { x: v[0], y: v[1] };
        } else if (cmd.type === "L") {
            const p = { x: v[0], y: v[1] };
            if (p.x !== pen.x || p.y !== pen.y) contour.push({ type: "linear", points: [pen, p] });
            pen = p;
        } else if (cmd.type === "Q") {
            const p = { x: v[2], y: v[3] };
            contour.push({ type: "quadratic", points: [pen, { x: v[0], y: v[1] }, p] });
            pen = p;
        } else if (cmd.type === "C") {
            const p = { x: v[4], y: v[5] };
            contour.push({ type: "cubic", points: [pen, { x: v[0], y: v[1] }, { x: v[2], y: v[3] }, p] });
            pen = p;
        } else if (cmd.type === "Z") {
            close();
        }
    }
    close();
    // Some fonts carry contours that enclose nothing (a line drawn there and
    // back). They draw no ink, but msdfgen takes their edges for real ones
    // and the field grows a speck around them.
    return contours.filter((c) => Math.abs(signedArea(c)) >= 0.5);
}

/// Area enclosed by a contour (curves through their points at 8 steps).
export function signedArea(contour) {
    let a = 0;
    let prev = contour[0].points[0];
    for (const seg of contour) {
        const n = seg.type === "linear" ? 1 : 8;
        for (let i = 1; i <= n; i++) {
            const p = pointAt(seg, i / n);
            a += prev.x * p.y - p.x * prev.y;
            prev = p;
        }
    }
    return a / 2;
}

/// Applies x' = a x + b y + e, y' = c x + d y + f to every point; a mirroring
/// transform also reverses each contour so the winding stays the same.
export function transformed(contours, { a = 1, b = 0, c = 0, d = 1, e = 0, f = 0 }) {
    const map = (p) => ({ x: a * p.x + b * p.y + e, y: c * p.x + d * p.y + f });
    const mirrored = a * d - b * c < 0;
    return contours.map((contour) => {
        const segs = contour.map((s) => ({ type: s.type, points: s.points.map(map) }));
        if (!mirrored) return segs;
        return segs.reverse().map((s) => ({ type: s.type, points: s.points.slice().reverse() }));
    });
}

export function translated(contours, dx, dy) {
    return transformed(contours, { e: dx, f: dy });
}

/// Point of a segment at parameter t.
export function pointAt(seg, t) {
    const p = seg.points;
    const u = 1 - t;
    if (seg.type === "linear") return { x: u * p[0].x + t * p[1].x, y: u * p[0].y + t * p[1].y };
    if (seg.type === "quadratic") {
        return {
            x: u * u * p[0].x + 2 * u * t * p[1].x + t * t * p[2].x,
            y: u * u * p[0].y + 2 * u * t * p[1].y + t * t * p[2].y,
        };
    }
    return {
        x: u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
        y: u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y,
    };
}

// Parameters in (0, 1) where one coordinate of a segment has a turning point.
function extremaParameters(seg, axis) {
    const v = seg.points.map((p) => p[axis]);
    const out = [];
    if (seg.type === "quadratic") {
        const den = v[0] - 2 * v[1] + v[2];
        if (den !== 0) out.push((v[0] - v[1]) / den);
    } else if (seg.type === "cubic") {
        // derivative / 3 = A t^2 + B t + C
        const A = -v[0] + 3 * v[1] - 3 * v[2] + v[3];
        const B = 2 * (v[0] - 2 * v[1] + v[2]);
        const C = v[1] - v[0];
        if (Math.abs(A) < 1e-12) {
            if (B !== 0) out.push(-C / B);
        } else {
            const disc = B * B - 4 * A * C;
            if (disc >= 0) {
                const r = Math.sqrt(disc);
                out.push((-B + r) / (2 * A), (-B - r) / (2 * A));
            }
        }
    }
    return out.filter((t) => t > 0 && t < 1);
}

/// Exact bounds of the outline (curve extrema included), or null when empty.
export function bounds(contours) {
    let l = Infinity, b = Infinity, r = -Infinity, t = -Infinity;
    const add = (p) => {
        l = Math.min(l, p.x); r = Math.max(r, p.x);
        b = Math.min(b, p.y); t = Math.max(t, p.y);
    };
    for (const contour of contours) {
        for (const seg of contour) {
            add(seg.points[0]);
            add(seg.points[seg.points.length - 1]);
            for (const axis of ["x", "y"]) {
                for (const tt of extremaParameters(seg, axis)) add(pointAt(seg, tt));
            }
        }
    }
    return l === Infinity ? null : { l, b, r, t };
}

/// Polyline of every contour, each segment split into `steps` pieces (curves only).
export function flattened(contours, steps) {
    return contours.map((contour) => {
        const pts = [];
        for (const seg of contour) {
            const n = seg.type === "linear" ? 1 : steps;
            for (let i = 0; i < n; i++) pts.push(pointAt(seg, i / n));
        }
        return pts;
    });
}

/// The shape record msdfgen's binding takes.
export function msdfgenShape(contours) {
    for (const contour of contours) {
        for (const seg of contour) {
            if (seg.points.length !== pointCount[seg.type]) throw new Error("malformed segment");
        }
    }
    return { contours: contours.map((c) => ({ edges: c })), inverseYAxis: false };
}
