// The code points every face carries, in the order of the glyph table:
// printable ASCII first (entries 0 to 94), then the rest ascending.

function span(first, last) {
    const out = [];
    for (let c = first; c <= last; c++) out.push(c);
    return out;
}

export const commonCodePoints = [
    ...span(0x20, 0x7E),
    0xA1, 0xA3, 0xA5, 0xA7, 0xA9, 0xAB, 0xAE, 0xB0, 0xB6, 0xB7, 0xBB,
    ...span(0xBF, 0xFF),
    0x102, 0x103, 0x110, 0x111, 0x128, 0x129, 0x168, 0x169, 0x1A0, 0x1A1, 0x1AF, 0x1B0,
    ...span(0x1EA0, 0x1EF9),
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122,
];

/// The code points of one face in table order.
export function faceCodePoints(face) {
    return [...commonCodePoints, ...face.extras];
}

export function hex(cp) {
    return "U+" + cp.toString(16).toUpperCase().padStart(4, "0");
}
