// Judges the faces the effect makes at run time (facegen, through the
// lettora-face-dump tool) with the same quality gate as the embedded atlases,
// glyph by glyph, and writes docs/runtime-faces.md. Run by maintainers only,
// after `npm ci` here and a native build of lettora-face-dump:
//
//   node compare-runtime.mjs [--faces=0,1,...] [--report-only] [--tool=PATH] [--work=DIR]
//
// Each face's figures are kept in the work folder (build/runtime-faces by
// default); the table covers every face found there, so one face can be
// judged again without the others, and --report-only rewrites the table
// from the figures kept.

import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { PNG } from "pngjs";
import { faces } from "./lib/faces.mjs";
import { hex } from "./lib/coverage.mjs";
import { FontFile, fontPackageRoot } from "./lib/fontfile.mjs";
import { LetterComposer } from "./lib/compose.mjs";
import { judgeGlyph } from "./lib/gate.mjs";
import { AtlasPixels } from "./lib/mtsdf.mjs";
import { glyphRecordsOf, compareFaceGlyphs, runtimeWorse } from "./lib/runtime-judge.mjs";
import { writeRuntimeReport } from "./lib/runtime-report.mjs";

const repoRoot = path.resolve(new URL(".", import.meta.url).pathname, "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => {
    const a = args.find((x) => x.startsWith(`--${name}=`));
    return a ? a.slice(name.length + 3) : fallback;
};
const only = args.includes("--report-only") ? [] : option("faces", null)?.split(",").map(Number) ?? null;
const tool = path.resolve(option("tool", path.join(repoRoot, "build/linux/lettora-face-dump")));
const workDir = path.resolve(option("work", path.join(repoRoot, "build/runtime-faces")));

/// The embedded atlas as stored (already mended by the generator), rows from the bottom.
function embeddedAtlas(name) {
    const png = PNG.sync.read(fs.readFileSync(path.join(repoRoot, "fonts/data", `${name}.png`)));
    const atlas = new AtlasPixels(png.width, png.height);
    const stride = png.width * 4;
    for (let row = 0; row < png.height; row++) {
        atlas.data.set(png.data.subarray((png.height - 1 - row) * stride, (png.height - row) * stride), row * stride);
    }
    return atlas;
}

/// The run-time face of a catalogue face, made from the very font file the generator reads.
function runtimeFace(face) {
    const out = path.join(workDir, face.name);
    execFileSync(tool, [path.join(fontPackageRoot, face.file), out, "--em", String(face.em), "--range", String(face.range)],
        { stdio: ["ignore", "ignore", "inherit"] });
    const info = JSON.parse(fs.readFileSync(`${out}.json`, "utf8"));
    const atlas = new AtlasPixels(info.atlasWidth, info.atlasHeight);
    atlas.data.set(fs.readFileSync(`${out}.rgba`));
    return { info, atlas, glyphs: glyphRecordsOf(info.glyphs) };
}

function judgeFace(index) {
    const face = faces[index];
    const t0 = Date.now();
    const open = (name) => ({ name, font: new FontFile(faces.find((f) => f.name === name).file) });
    const font = new FontFile(face.file, face.swappedCodePoints);
    // The letters the generator draws (its corrections and composed letters
    // included) and the glyphs exactly as the font draws them.
    const composer = new LetterComposer(font, face.hornDonor ? open(face.hornDonor) : null,
        face.letterDonor ? open(face.letterDonor) : null, face.turnedForms ?? []);
    const plain = new FontFile(face.file);
    const embedded = {
        atlas: embeddedAtlas(face.name),
        glyphs: glyphRecordsOf(fs.readFileSync(path.join(repoRoot, "fonts/data", `${face.name}.glyphs.bin`))),
    };
    const runtime = runtimeFace(face);
    const judge = (side, g, contours, mend = true) =>
        judgeGlyph(side.atlas, g, contours, { em: face.em, range: face.range, upem: font.upem, mend });
    const result = compareFaceGlyphs({ face, composer, plain, embedded, runtime, judge });
    result.seconds = (Date.now() - t0) / 1000;
    fs.writeFileSync(path.join(workDir, `${face.name}.result.json`), JSON.stringify(result) + "\n");
    const worse = result.compared.filter(runtimeWorse).length;
    console.log(`${face.name}: ${result.compared.length} compared, ${worse} worse at run time, ` +
        `${result.drawnAsMissing.length} drawn as "?", ${result.ownGlyph.length} drawn as the font draws them, ${result.otherHorn.length} with another horn, ` +
        `${result.embeddedOnly.length} embedded only, ${result.seconds.toFixed(1)} s`);
}

function main() {
    if (only?.length !== 0 && !fs.existsSync(tool)) throw new Error(`${tool} not found: build the lettora-face-dump target first`);
    fs.mkdirSync(workDir, { recursive: true });
    for (let i = 0; i < faces.length; i++) {
        if (!only || only.includes(i)) judgeFace(i);
    }
    // Each face's figures, with what the generator did to its outlines
    // before making their fields (from its summary in fonts/data).
    const results = faces.filter((f) => fs.existsSync(path.join(workDir, `${f.name}.result.json`))).map((f) => {
        const summary = JSON.parse(fs.readFileSync(path.join(repoRoot, "fonts/data", `${f.name}.json`), "utf8"));
        return { ...JSON.parse(fs.readFileSync(path.join(workDir, `${f.name}.result.json`), "utf8")),
            overlapsResolved: summary.overlapsResolved ?? [], turnBacksRemoved: summary.turnBacksRemoved ?? [] };
    });
    fs.writeFileSync(path.join(repoRoot, "docs/runtime-faces.md"), writeRuntimeReport(results, hex));
}

main();
