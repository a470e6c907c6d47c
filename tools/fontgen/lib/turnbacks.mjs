// Some fonts (Bowlby One above all) carry tracing noise: an edge of a font
// unit or two at which the outline turns back on itself, sometimes crossing
// the edge before it into a reversed micro-loop. The loop is far too small
// to see or to hold in a field of 64 texels to the em, but msdfgen takes the
// sign of every distance from the nearest edge. In the wedge of texels that
// lie off the end of such an edge, that edge is the nearest and its reversed
// direction flips the sign of the true distance and of two colour channels
// alike, so a speck appears a few texels inside the ink that neither
// msdfgen's error correction nor the gate's mending (which falls back on the
// true distance) can remove. Such an edge is dropped before the field is
// made and its neighbours joined, when the outline then runs on without
// turning back; the outline moves by less than the edge's length. An edge
// whose removal would leave a turn-back anyway is part of a real spike or
// sharp corner, where msdfgen needs it to get the sign right, and stays.

function length(seg) {
    let len = 0;
    for (let i = 1; i < seg.points.length; i++) {
        len += Math.hypot(seg.points[i].x - seg.points[i - 1].x, seg.points[i].y - seg.points[i - 1].y);
    }
    return len;
}

// Unit direction in which a segment leaves its start (atEnd false) or
// arrives at its end (atEnd true); zero for a segment without extent.
function direction(seg, atEnd) {
    const p = atEnd ? seg.points.slice().reverse() : seg.points;
    const from = p[0];
    const to = p.find((q) => q.x !== from.x || q.y !== from.y);
    if (!to) return { x: 0, y: 0 };
    const len = Math.hypot(to.x - from.x, to.y - from.y);
    const sign = atEnd ? -1 : 1;
    return { x: sign * (to.x - from.x) / len, y: sign * (to.y - from.y) / len };
}

const dot = (a, b) => a.x * b.x + a.y * b.y;

// True when the outline turns by more than a right angle where segment i
// begins or where it ends.
function turnsBack(segs, i) {
    const prev = segs[(i + segs.length - 1) % segs.length];
    const next = segs[(i + 1) % segs.length];
    const seg = segs[i];
    return dot(direction(prev, true), direction(seg, false)) < 0 ||
        dot(direction(seg, true), direction(next, false)) < 0;
}

// True when, with segment i dropped and its neighbours joined at its start,
// the outline runs on there without turning back: the edge is a zigzag on
// a smooth run. Where it would turn back anyway, the edge belongs to a real
// spike or sharp corner and stays.
function runsOnWithout(segs, i) {
    const prev = segs[(i + segs.length - 1) % segs.length];
    const next = segs[(i + 1) % segs.length];
    const joined = { type: next.type, points: [segs[i].points[0], ...next.points.slice(1)] };
    return dot(direction(prev, true), direction(joined, false)) >= 0 &&
        dot(direction(joined, true), direction(segs[(i + 2) % segs.length], false)) >= 0;
}

/// The contours without edges shorter than `maxLength` (font units) at
/// which the outline turns back. Returns { contours, removed } with the
/// input contours themselves when nothing was removed.
export function withoutTurnBacks(contours, maxLength) {
    let removed = 0;
    const out = contours.map((contour) => {
        const segs = contour.map((s) => ({ type: s.type, points: s.points.map((p) => ({ x: p.x, y: p.y })) }));
        // Removal stops at three edges, so no contour collapses.
        for (let k = 0; k < segs.length && segs.length > 3;) {
            if (length(segs[k]) < maxLength && turnsBack(segs, k) && runsOnWithout(segs, k)) {
                const next = segs[(k + 1) % segs.length];
                next.points[0] = segs[k].points[0];
                segs.splice(k, 1);
                removed++;
                k = Math.max(0, k - 1);
            } else {
                k++;
            }
        }
        return segs;
    });
    return { contours: removed ? out : contours, removed };
}
