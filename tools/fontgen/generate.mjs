// Regenerates the embedded font data under fonts/: one MTSDF atlas PNG,
// glyph table and kerning table per catalogue face, the deflated source
// fonts, the C++ records and the assembler file that embeds them, the
// licences, the report and the contact sheets. Run by maintainers only (see the README); the build never runs it.
//
//   node generate.mjs [--skip-gate] [--faces=0,1,...]

import fs from "node:fs";
import path from "node:path";
import { faces, atlasWidth, boxMargin } from "./lib/faces.mjs";
import { faceCodePoints, hex } from "./lib/coverage.mjs";
import { FontFile, fontPackageRoot } from "./lib/fontfile.mjs";
import { LetterComposer } from "./lib/compose.mjs";
import { glyphBox } from "./lib/boxes.mjs";
import { packBoxes } from "./lib/pack.mjs";
import { glyphField, checkBottomRowFirst, AtlasPixels } from "./lib/mtsdf.mjs";
import { glyphTable, kerningTable } from "./lib/tables.mjs";
import { kerningPairs } from "./lib/kerning.mjs";
import { withoutOverlaps } from "./lib/overlaps.mjs";
import { withoutTurnBacks } from "./lib/turnbacks.mjs";
import { writeSources, faceSummaries } from "./lib/sources.mjs";
import { writeDeflatedSourceFonts } from "./lib/sourcefonts.mjs";
import { qualityGate } from "./lib/gate.mjs";
import { contactSheet } from "./lib/sheet.mjs";
import { encodeRgbaPng } from "./lib/png.mjs";
import { sharedOutlinePairs, judgeSharedOutlines } from "./lib/sameoutlines.mjs";

const repoRoot = path.resolve(new URL(".", import.meta.url).pathname, "../..");
const fontsDir = path.join(repoRoot, "fonts");
const dataDir = path.join(fontsDir, "data");

const args = process.argv.slice(2);
const skipGate = args.includes("--skip-gate");
const onlyArg = args.find((a) => a.startsWith("--faces="));
const only = onlyArg ? onlyArg.slice(8).split(",").map(Number) : null;

function openFace(name) {
    const f = faces.find((x) => x.name === name);
    return { name, font: new FontFile(f.file) };
}

function buildFace(index) {
    const face = faces[index];
    const font = new FontFile(face.file, face.swappedCodePoints);
    const composer = new LetterComposer(font,
        face.hornDonor ? openFace(face.hornDonor) : null,
        face.letterDonor ? openFace(face.letterDonor) : null,
        face.turnedForms ?? []);
    const glyphs = faceCodePoints(face).map((cp) => {
        const letter = composer.letter(cp);
        // The box follows the exact outline; the field is made from its
        // overlap-free form without turn-backs shorter than an eighth of a
        // texel (about 2 pixels at stage size), which lies that close to it.
        const cleaned = withoutTurnBacks(letter.contours, font.upem / face.em / 8);
        const { contours, resolved } = withoutOverlaps(cleaned.contours, font.upem);
        return { cp, letter, contours, overlapsResolved: resolved, turnBacksRemoved: cleaned.removed,
            box: glyphBox(face, font.upem, letter.contours),
            advance: letter.advance / font.upem, kerningSource: letter.kerningSource };
    });
    const sharedOutlines = checkSharedOutlines(face, font, glyphs);
    const atlasHeight = packBoxes(glyphs, atlasWidth);
    const atlas = new AtlasPixels(atlasWidth, atlasHeight);
    for (const g of glyphs) {
        if (!g.box) {
            Object.assign(g, { planeLeft: 0, planeBottom: 0, planeRight: 0, planeTop: 0,
                atlasLeft: 0, atlasBottom: 0, atlasRight: 0, atlasTop: 0 });
            continue;
        }
        Object.assign(g, { planeLeft: g.box.planeLeft, planeBottom: g.box.planeBottom,
            planeRight: g.box.planeRight, planeTop: g.box.planeTop,
            atlasRight: g.atlasLeft + g.box.width, atlasTop: g.atlasBottom + g.box.height });
        atlas.put(glyphField(g.contours, g.box), g.atlasLeft, g.atlasBottom, g.box.width, g.box.height);
    }
    const kerning = kerningPairs(font, glyphs);
    const u = font.upem;
    const ascender = font.metric("HORIZONTAL_ASCENDER") / u;
    const descender = font.metric("HORIZONTAL_DESCENDER") / u;
    const lineGap = font.metric("HORIZONTAL_LINE_GAP") / u;
    const cap = font.metric("CAP_HEIGHT");
    // Six Caps has no cap height in its OS/2 table; the catalogue then
    // carries 0.7 of the ascender, as the catalogue's own data does.
    const capHeight = cap === undefined || Number.isNaN(cap) || cap === 0 ? 0.7 * ascender : cap / u;
    return { face, index, font, glyphs, kerning, atlas, atlasHeight, sharedOutlines,
        metrics: { ascender, descender, lineHeight: ascender - descender + lineGap, capHeight } };
}

// Characters drawn with one outline, judged as the font draws them (its own
// glyphs where the generator builds a turned form instead); a mended pair
// must be gone from what the generator built.
function checkSharedOutlines(face, font, glyphs) {
    const built = new Map(glyphs.map((g) => [g.cp, g.letter.contours]));
    const asTheFontDraws = new Map(built);
    for (const t of face.turnedForms ?? []) asTheFontDraws.set(t.cp, font.outline(font.glyph(t.cp)));
    const found = judgeSharedOutlines(sharedOutlinePairs(asTheFontDraws, font.upem));
    const left = judgeSharedOutlines(sharedOutlinePairs(built, font.upem)).pairs.filter((p) => p.mend);
    if (left.length) throw new Error(`${face.name}: ${left.map((p) => `${hex(p.a)}/${hex(p.b)}`).join(", ")} still drawn alike`);
    return found;
}

// The OFL text of a face. The Six Caps package ships without one, though
// the font is published under the OFL; its licence file is then the font's
// own copyright notice followed by the OFL text the other packages carry.
function licenceText(face) {
    const dir = path.join(fontPackageRoot, face.file.split("/")[0]);
    const own = path.join(dir, "LICENSE_FONT");
    if (fs.existsSync(own)) return fs.readFileSync(own, "utf8");
    const copyright = new FontFile(face.file).face.getName(0, "en");
    const ofl = fs.readFileSync(path.join(fontPackageRoot, "anton", "LICENSE_FONT"), "utf8");
    const body = ofl.slice(ofl.indexOf("This Font Software is licensed"));
    return `${copyright}\r\n\r\n${body}`;
}

function main() {
    checkBottomRowFirst();
    fs.mkdirSync(dataDir, { recursive: true });
    fs.mkdirSync(path.join(fontsDir, "licences"), { recursive: true });
    fs.mkdirSync(path.join(fontsDir, "sheets"), { recursive: true });
    const summaries = [];
    for (let i = 0; i < faces.length; i++) {
        if (only && !only.includes(i)) continue;
        const t0 = Date.now();
        const built = buildFace(i);
        const { face, glyphs, kerning, atlas } = built;
        const gate = skipGate ? null : qualityGate(built);
        const pngBytes = encodeRgbaPng(atlas.width, atlas.height, atlas.topRowFirst());
        fs.writeFileSync(path.join(dataDir, `${face.name}.png`), pngBytes);
        fs.writeFileSync(path.join(dataDir, `${face.name}.glyphs.bin`), glyphTable(glyphs));
        fs.writeFileSync(path.join(dataDir, `${face.name}.kerning.bin`), kerningTable(kerning));
        fs.writeFileSync(path.join(fontsDir, "licences", `${face.name}-OFL.txt`), licenceText(face));
        const sheet = contactSheet(built);
        fs.writeFileSync(path.join(fontsDir, "sheets", `${face.name}.png`), sheet);
        const summary = {
            index: i, name: face.name, em: face.em, range: face.range, margin: boxMargin(face),
            atlasWidth: atlas.width, atlasHeight: atlas.height, pngSize: pngBytes.length,
            glyphCount: glyphs.length, kerningCount: kerning.length, metrics: built.metrics,
            composed: glyphs.filter((g) => g.letter.how).map((g) => ({ cp: g.cp, how: g.letter.how })),
            overlapsResolved: glyphs.filter((g) => g.overlapsResolved).map((g) => g.cp),
            turnBacksRemoved: glyphs.filter((g) => g.turnBacksRemoved).map((g) => g.cp),
            swappedCodePoints: face.swappedCodePoints ?? [],
            turnedForms: face.turnedForms ?? [],
            sharedOutlines: built.sharedOutlines,
            gate,
        };
        fs.writeFileSync(path.join(dataDir, `${face.name}.json`), JSON.stringify(summary, null, 1) + "\n");
        summaries.push(summary);
        console.log(`${face.name}: ${glyphs.length} glyphs, ${kerning.length} pairs, atlas ${atlas.width}x${atlas.height}, ` +
            `${summary.composed.length} composed, ${((Date.now() - t0) / 1000).toFixed(1)} s` +
            (gate ? `, edge agreement ${(gate.edgeAgreement * 100).toFixed(3)} %, stray ${gate.strayBefore} -> ${gate.strayPixels}, mended ${gate.mendedTexels}, deviation ${gate.deviationPixels}` : ""));
    }
    // Sources and report cover every face, from the summaries on disk.
    const all = faceSummaries(dataDir);
    writeSources(fontsDir, all, writeDeflatedSourceFonts(dataDir, faces));
    writeReport(all);
}

function writeReport(all) {
    const lines = [];
    lines.push("# Embedded font data: generation report", "");
    lines.push("Written by tools/fontgen/generate.mjs; do not edit by hand.", "");
    lines.push("| index | face | em px | range px | margin px | atlas | PNG bytes | glyphs | kerning pairs | ascender | descender | lineHeight | capHeight |");
    lines.push("|---|---|---|---|---|---|---|---|---|---|---|---|---|");
    for (const s of all) {
        const m = s.metrics;
        lines.push(`| ${s.index} | ${s.name} | ${s.em} | ${s.range} | ${s.margin} | ${s.atlasWidth} × ${s.atlasHeight} | ${s.pngSize} | ` +
            `${s.glyphCount} | ${s.kerningCount} | ${+m.ascender.toFixed(6)} | ${+m.descender.toFixed(6)} | ` +
            `${+m.lineHeight.toFixed(6)} | ${+m.capHeight.toFixed(6)} |`);
    }
    lines.push("", "The atlases are PNG files with the \"Up\" filter on every row, deflated at zlib's level 9 in one " +
        "IDAT chunk: the module unfilters a row with one add per byte.");
    lines.push("", "## Quality gate", "");
    lines.push("Every glyph is rebuilt from its atlas at 1000 pixels to the em (bilinear samples, median of red, green " +
        "and blue, one-pixel ramp, as the letter shader does) and compared with a rasterisation of its outline (exact " +
        "along x, 8 samples per pixel along y, non-zero rule). Edge pixels are those the outline passes through; they " +
        "agree when both images put them on the same side of half coverage (8-bit distances resolve the outline to about " +
        "0.6 pixel at this size, so some disagreement along every edge is expected). Pixels more than 2 pixels from the " +
        "outline whose coverage differs by more than 0.25 are either stray (a speck of ink or a hole detached from the " +
        "outline) or a deviation (joined to the outline: a corner detail or a wedge-shaped gap finer than one atlas " +
        "texel, which a field of 64 texels to the em cannot hold). Texels under stray pixels are mended: their colour " +
        "channels are set to their median, or to the true distance in alpha, whichever removes the speck.", "");
    lines.push("| face | glyphs checked | edge pixels | edge agreement | stray pixels before mending | mended texels | stray pixels after | deviation pixels |");
    lines.push("|---|---|---|---|---|---|---|---|");
    for (const s of all) {
        const g = s.gate;
        if (!g) { lines.push(`| ${s.name} | not run | | | | | | |`); continue; }
        lines.push(`| ${s.name} | ${g.glyphsChecked} | ${g.edgePixels} | ${(g.edgeAgreement * 100).toFixed(3)} % | ` +
            `${g.strayBefore} | ${g.mendedTexels} | ${g.strayPixels} | ${g.deviationPixels} |`);
    }
    lines.push("", "Glyphs with deviation pixels:", "");
    for (const s of all) {
        if (s.gate?.deviationGlyphs?.length) lines.push(`- ${s.name}: ${s.gate.deviationGlyphs.map(hex).join(", ")}`);
    }
    lines.push("", "## Corrections to the source fonts", "");
    for (const s of all) {
        for (const [a, b] of s.swappedCodePoints ?? []) {
            lines.push(`- ${s.name}: the font maps ${hex(a)} and ${hex(b)} to each other's glyphs; the generator swaps them back.`);
        }
    }
    for (const s of all) {
        for (const t of s.turnedForms ?? []) {
            lines.push(`- ${s.name}: the font's ${hex(t.cp)} ${String.fromCodePoint(t.cp)} ${t.fault}; the generator builds it as ` +
                `${hex(t.from)} ${String.fromCodePoint(t.from)} turned in place (rotated by 180 degrees about the centre of its box, ` +
                "so it keeps the box, between baseline and cap height, as in the other capitals-only faces); its advance and kerning stay the font's.");
        }
    }
    lines.push("- Contours that enclose no area (a line drawn there and back) are dropped: they draw nothing, but msdfgen " +
        "would take their edges for real ones.");
    lines.push("- Zigzags of tracing noise are dropped before the field is made: an edge shorter than an eighth of an atlas " +
        "texel at which the outline turns back on itself, on a run that goes on smoothly without it (sometimes a reversed " +
        "loop a fraction of a font unit across), is removed and its neighbours joined. msdfgen takes the sign of each " +
        "distance from the nearest edge; off the end of such an edge it flips the true distance and two colour channels " +
        "together, a speck inside the ink that no correction of the field can remove. Edges of real spikes and sharp " +
        "corners stay. Glyphs concerned:");
    for (const s of all) {
        if (s.turnBacksRemoved?.length) lines.push(`  - ${s.name}: ${s.turnBacksRemoved.map(hex).join(", ")}`);
    }
    lines.push("", "## Characters drawn with one outline", "");
    lines.push("Every pair of a face's characters is compared as the font draws them: both outlines rasterised at 64 " +
        "pixels to the em from the corner of their own boxes (so a shift does not count), the same when they differ by " +
        "less than 1 % of their ink. Each pair is judged: a design choice of the face is kept, a wrong character is " +
        "mended (see the corrections above), and a pair no rule covers stops the generator. Pairs are named by their " +
        "capital forms.", "");
    for (const s of all) {
        const so = s.sharedOutlines;
        lines.push(`### ${s.index} ${s.name}`, "");
        if (!so) { lines.push("Not checked.", ""); continue; }
        if (so.casePairs === 0 && so.pairs.length === 0) lines.push("None.");
        if (so.casePairs > 0) {
            lines.push(`- ${so.casePairs} small letters share the outline of their capital: kept, the face draws capitals only.`);
        }
        for (const p of so.pairs) {
            lines.push(`- ${hex(p.a)} ${String.fromCodePoint(p.a)} and ${hex(p.b)} ${String.fromCodePoint(p.b)}: ${p.verdict}.`);
        }
        lines.push("");
    }
    lines.push("## Overlapping contours", "");
    lines.push("These glyphs have contours that overlap (the font's own, or a horn, bar or stacked accent laid over a " +
        "letter); their distance fields were made from the union of the contours.", "");
    for (const s of all) {
        lines.push(`- ${s.name}: ${s.overlapsResolved?.length ? s.overlapsResolved.map(hex).join(", ") : "none"}`);
    }
    lines.push("", "## Composed and donated glyphs", "");
    for (const s of all) {
        lines.push(`### ${s.index} ${s.name} (${s.composed.length})`, "");
        if (s.composed.length === 0) lines.push("None: the font has every letter.");
        for (const c of s.composed) lines.push(`- ${hex(c.cp)} ${String.fromCodePoint(c.cp)}: ${c.how}`);
        lines.push("");
    }
    fs.writeFileSync(path.join(fontsDir, "REPORT.md"), lines.join("\n"));
}

main();
