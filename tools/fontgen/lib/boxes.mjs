// Glyph boxes: the atlas box is the smallest whole-pixel rectangle holding
// the outline plus the margin on every side; the plane box is the same
// rectangle in em, starting exactly at the outline's left and bottom minus
// the margin.

import { bounds } from "./outline.mjs";
import { boxMargin } from "./faces.mjs";

/// Box of one glyph: pixel size and plane rectangle, or null for an empty outline.
export function glyphBox(face, upem, contours) {
    const bb = bounds(contours);
    if (!bb) return null;
    const scale = face.em / upem; // atlas pixels per font unit
    const margin = boxMargin(face);
    // The tiny tolerance keeps an outline that spans a whole number of pixels
    // from gaining a column through rounding noise.
    const width = Math.ceil((bb.r - bb.l) * scale + 2 * margin - 1e-9);
    const height = Math.ceil((bb.t - bb.b) * scale + 2 * margin - 1e-9);
    const planeLeft = bb.l / upem - margin / face.em;
    const planeBottom = bb.b / upem - margin / face.em;
    return {
        width,
        height,
        planeLeft,
        planeBottom,
        planeRight: planeLeft + width / face.em,
        planeTop: planeBottom + height / face.em,
        // msdfgen maps a shape point p to bitmap pixel (p + translate) * scale.
        translate: { x: margin / scale - bb.l, y: margin / scale - bb.b },
        scale,
        rangeUnits: face.range / scale,
    };
}
