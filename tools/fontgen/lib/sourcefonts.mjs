// The source font of every catalogue face, deflated into fonts/data/ so that
// the module carries it: letters beyond the embedded atlases are made from it
// at run time. The whole file goes in, every table as the package ships it:
// outlines, cmap, kerning, marks and metrics are all needed, and what else
// there is (hinting, glyph names) is too small to be worth a second copy of
// the font that could drift from the npm one. zlib's level 9, as the atlases.

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fontPackageRoot } from "./fontfile.mjs";

/// The file a face's deflated source font is written to, under fonts/data/.
export function deflatedSourceFontName(face) {
    return `${face.name}.font.zlib`;
}

/// Writes every face's deflated source font into `dataDir`; returns one
/// { name, file, deflatedSize, inflatedSize } per face, in catalogue order.
export function writeDeflatedSourceFonts(dataDir, faces) {
    fs.mkdirSync(dataDir, { recursive: true });
    return faces.map((face) => {
        const font = fs.readFileSync(path.join(fontPackageRoot, face.file));
        const deflated = zlib.deflateSync(font, { level: 9, windowBits: 15 });
        fs.writeFileSync(path.join(dataDir, deflatedSourceFontName(face)), deflated);
        return { name: face.name, file: path.basename(face.file), deflatedSize: deflated.length, inflatedSize: font.length };
    });
}

