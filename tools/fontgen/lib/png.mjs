// A PNG encoder for the atlases (8-bit RGBA, not interlaced). Every row is
// filtered with "Up" (the difference to the row above): the module unfilters
// it with one add per byte, and the smooth distance fields compress better
// with it than with the per-row choice of general-purpose encoders. The
// filtered rows are deflated at zlib's strongest level in one IDAT chunk.

import zlib from "node:zlib";

const signature = Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]);

export const filterNone = 0;
export const filterSub = 1;
export const filterUp = 2;
export const filterAverage = 3;
export const filterPaeth = 4;

function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "latin1");
    data.copy(out, 8);
    out.writeUInt32BE(zlib.crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

/// The rows of an RGBA image (top row first) each prefixed with its filter byte.
export function filteredRows(width, height, rgbaTopFirst, filter) {
    const stride = width * 4;
    const out = Buffer.alloc((stride + 1) * height);
    for (let y = 0; y < height; y++) {
        const row = y * stride;
        const dst = y * (stride + 1);
        out[dst] = filter;
        for (let i = 0; i < stride; i++) {
            const x = rgbaTopFirst[row + i];
            const a = i >= 4 ? rgbaTopFirst[row + i - 4] : 0;
            const b = y > 0 ? rgbaTopFirst[row - stride + i] : 0;
            const c = i >= 4 && y > 0 ? rgbaTopFirst[row - stride + i - 4] : 0;
            let predicted = 0;
            if (filter === filterSub) predicted = a;
            else if (filter === filterUp) predicted = b;
            else if (filter === filterAverage) predicted = (a + b) >> 1;
            else if (filter === filterPaeth) predicted = paeth(a, b, c);
            out[dst + 1 + i] = (x - predicted) & 0xFF;
        }
    }
    return out;
}

/// A complete PNG file of an RGBA image given top row first.
export function encodeRgbaPng(width, height, rgbaTopFirst, { filter = filterUp, level = 9, memLevel = 9,
    strategy = zlib.constants.Z_DEFAULT_STRATEGY } = {}) {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;   // bits per channel
    header[9] = 6;   // colour type RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering with the five basic filters
    header[12] = 0;  // not interlaced
    const idat = zlib.deflateSync(filteredRows(width, height, rgbaTopFirst, filter),
        { level, memLevel, strategy, windowBits: 15 });
    return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", idat), chunk("IEND", Buffer.alloc(0))]);
}
