// Writes the deflated source fonts into fonts/data/ and the files that embed
// them (fonts/font_data.S, fonts/font_source_table.cpp), from the face
// summaries generate.mjs left in fonts/data/: the atlases, tables and face
// records come out byte for byte as they are, without the ten minutes a full
// run takes. Run by maintainers only, after `npm ci`:
//
//   node source-fonts.mjs

import path from "node:path";
import { faces } from "./lib/faces.mjs";
import { writeSources, faceSummaries } from "./lib/sources.mjs";
import { writeDeflatedSourceFonts } from "./lib/sourcefonts.mjs";

const repoRoot = path.resolve(new URL(".", import.meta.url).pathname, "../..");
const fontsDir = path.join(repoRoot, "fonts");
const dataDir = path.join(fontsDir, "data");

const sourceFonts = writeDeflatedSourceFonts(dataDir, faces);
writeSources(fontsDir, faceSummaries(dataDir), sourceFonts);
let deflated = 0, inflated = 0;
for (const s of sourceFonts) {
    console.log(`${s.name}: ${s.file}, ${s.inflatedSize} bytes, ${s.deflatedSize} deflated`);
    deflated += s.deflatedSize;
    inflated += s.inflatedSize;
}
console.log(`all ${sourceFonts.length}: ${inflated} bytes, ${deflated} deflated`);
