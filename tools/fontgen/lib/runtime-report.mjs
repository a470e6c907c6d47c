// docs/runtime-faces.md from the figures compare-runtime.mjs keeps per face.

import { agreement, runtimeWorse } from "./runtime-judge.mjs";

const sumOf = (list, side, key) => list.reduce((s, c) => s + c[side][key], 0);
const percent = (x) => `${(100 * x).toFixed(3)} %`;
const char = (cp) => (cp === 0x20 ? "space" : String.fromCodePoint(cp));

function totals(list, side) {
    const edgePixels = sumOf(list, side, "edgePixels");
    return {
        edgePixels,
        agreement: edgePixels ? sumOf(list, side, "agree") / edgePixels : 1,
        strayBefore: sumOf(list, side, "strayBefore"),
        strayAfter: sumOf(list, side, "strayAfter"),
        mendedTexels: sumOf(list, side, "mendedTexels"),
        deviation: sumOf(list, side, "deviation"),
        // Misplaced ink per edge pixel, both sides over the same edge pixels.
        coverageError: edgePixels ? sumOf(list, side, "coverageErrorBefore") / sumOf(list, "embedded", "edgePixels") : 0,
    };
}

function glyphList(items, hex, describe) {
    return items.map((c) => `${hex(c.cp)} ${char(c.cp)}${describe ? ` (${describe(c)})` : ""}`).join(", ");
}

const perEdge = (j) => (j.edgePixels ? j.coverageErrorBefore / j.edgePixels : 0).toFixed(3);

export function writeRuntimeReport(results, hex) {
    const L = [];
    L.push("# Run-time faces judged by the font generator's quality gate", "");
    L.push("Written by tools/fontgen/compare-runtime.mjs; do not edit by hand.", "");
    L.push("The effect can make a face at run time from a font file (`facegen::buildGeneratedFace`). This page " +
        "judges, glyph by glyph, the atlases it makes from the twelve catalogue fonts with the quality gate of the " +
        "generator that made the embedded atlases (tools/fontgen/lib/gate.mjs, described in fonts/REPORT.md), " +
        "next to the embedded atlases of the same fonts.", "");

    L.push("## How the comparison is made", "");
    L.push("- **Same font, same scale.** `lettora-face-dump` (tools/face_dump, native build only) calls " +
        "`buildGeneratedFace` as the effect does, on the very font file the generator reads " +
        "(tools/fontgen/node_modules/@expo-google-fonts/…, see tools/fontgen/lib/faces.mjs), with the face's own " +
        "atlas scale and distance range (64 texels to the em and 10 texels for most faces), and writes the atlas " +
        "texels as built and the glyph records.");
    L.push("- **Atlases as they are drawn.** The run-time atlas is judged as built: it is never mended. The embedded " +
        "atlas is judged as stored in fonts/data, that is after the generator's gate-and-mend loop, since that is " +
        "what the effect draws. \"Before mending\" below is therefore the state each face is drawn in; \"after " +
        "mending\" is what the gate's own mending would still reach (for the embedded atlases nothing is left).");
    L.push("- **Same reference, same measure.** Each glyph of both atlases is drawn through the letter shader's " +
        "maths at 1000 pixels to the em and compared with a rasterisation of one and the same outline: the letter " +
        "the generator draws (tools/fontgen/lib/compose.mjs; for a letter the font has, its own outline as " +
        "HarfBuzz reads it). Each side uses its own glyph record to place the outline, so the pixels compared " +
        "are the pixels each face draws.");
    L.push("- **Coverage error** is the coverage each pixel gets wrong, |drawn − outline|, summed over the glyph's " +
        "box and given per edge pixel (pixels the outline passes through, the same count for both sides): roughly " +
        "how far, in pixels at 1000 to the em, the drawn outline lies from the true one on average. Edge agreement, " +
        "stray and deviation pixels are the gate's own figures (see fonts/REPORT.md).");
    L.push("- **Glyphs compared** are the characters both faces draw from the same outline. Equal glyph boxes " +
        "(to a twentieth of a texel) show that the two outline readers (FreeType at run time, HarfBuzz in the " +
        "generator) agree on the glyph. Letters both compose from the font's own letters and accents are compared " +
        "like any glyph, against the generator's letter. Kept apart: characters the run-time face lacks and draws " +
        "as \"?\" (letters the generator takes from a donor face); horned letters whose horn the embedded face took " +
        "from a donor face other than the one the run-time face borrows from; characters " +
        "the generator corrects or draws its own way while the run-time face draws the font's own glyph (found by " +
        "judging the run-time glyph against both outlines; each side is then judged against what it draws); and " +
        "characters only the embedded face carries (its arrows and geometric shapes).");
    L.push("- **Worse at run time** means: more stray pixels as built than the embedded glyph as stored, or a " +
        "coverage error over a tenth larger and larger by more than 0.02 pixel of ink per edge pixel (the two " +
        "generators round the same distances differently; a few per cent either way is noise).", "");
    L.push("To run it again (several minutes for all twelve faces on a shared 2-core machine; most of it is the " +
        "gate's rasterising at 1000 pixels to the em):", "");
    L.push("```sh");
    L.push("cmake --preset linux && cmake --build build/linux --target lettora-face-dump -j2");
    L.push("cd tools/fontgen && npm ci && node compare-runtime.mjs            # all faces");
    L.push("node compare-runtime.mjs --faces=1,11   # some faces; the page covers every face judged so far");
    L.push("node compare-runtime.mjs --report-only  # the page again from the figures kept");
    L.push("```", "");
    L.push("Each face's figures, glyph by glyph, are kept in build/runtime-faces/<face>.result.json, next to the " +
        "run-time atlas (<face>.rgba, RGBA, bottom row first) and its records (<face>.json).", "");

    L.push("## Glyphs", "");
    L.push("| face | atlas embedded | atlas run-time | compared | of them with equal boxes | blank (spaces) | drawn as \"?\" at run time | drawn as the font draws them | another horn | embedded only |");
    L.push("|---|---|---|---|---|---|---|---|---|---|");
    for (const r of results) {
        L.push(`| ${r.name} | ${r.embeddedAtlas.join(" × ")} | ${r.runtimeAtlas.join(" × ")} | ${r.compared.length} | ` +
            `${r.compared.filter((c) => c.sameBox).length} | ${r.blank} | ${r.drawnAsMissing.length} | ${r.ownGlyph.length} | ${(r.otherHorn ?? []).length} | ${r.embeddedOnly.length} |`);
    }
    L.push("");

    L.push("## Quality gate, glyphs compared", "");
    L.push("Embedded / run-time. Stray pixels are specks of ink or holes detached from the outline; deviation " +
        "pixels are joined to it (a corner detail finer than a texel).", "");
    L.push("| face | edge agreement | stray pixels before mending | stray pixels after mending | texels mended | deviation pixels | coverage error per edge pixel | worse at run time |");
    L.push("|---|---|---|---|---|---|---|---|");
    const all = [];
    for (const r of results) {
        const e = totals(r.compared, "embedded"), t = totals(r.compared, "runtime");
        L.push(`| ${r.name} | ${percent(e.agreement)} / ${percent(t.agreement)} | ${e.strayBefore} / ${t.strayBefore} | ` +
            `${e.strayAfter} / ${t.strayAfter} | ${e.mendedTexels} / ${t.mendedTexels} | ${e.deviation} / ${t.deviation} | ` +
            `${e.coverageError.toFixed(4)} / ${t.coverageError.toFixed(4)} | ${r.compared.filter(runtimeWorse).length} |`);
        all.push(...r.compared);
    }
    const e = totals(all, "embedded"), t = totals(all, "runtime");
    L.push(`| all | ${percent(e.agreement)} / ${percent(t.agreement)} | ${e.strayBefore} / ${t.strayBefore} | ` +
        `${e.strayAfter} / ${t.strayAfter} | ${e.mendedTexels} / ${t.mendedTexels} | ${e.deviation} / ${t.deviation} | ` +
        `${e.coverageError.toFixed(4)} / ${t.coverageError.toFixed(4)} | ${all.filter(runtimeWorse).length} |`);
    L.push("");

    L.push("## Glyphs worse at run time", "");
    L.push("Each with its stray pixels and coverage error per edge pixel, embedded → run-time. Marked: " +
        "*overlaps*, glyphs whose contours overlap, which both generators merge into one outline traced as fine " +
        "polylines before making the field; *turn-backs*, glyphs both rid of tracing zigzags first " +
        "(see fonts/REPORT.md).", "");
    for (const r of results) {
        const worse = r.compared.filter(runtimeWorse);
        const marks = (cp) => [(r.overlapsResolved ?? []).includes(cp) ? "*overlaps*" : null,
            (r.turnBacksRemoved ?? []).includes(cp) ? "*turn-backs*" : null].filter(Boolean).map((m) => `, ${m}`).join("");
        L.push(`- ${r.name}: ${worse.length ? glyphList(worse, hex, (c) =>
            `stray ${c.embedded.strayBefore} → ${c.runtime.strayBefore}, error ${perEdge(c.embedded)} → ${perEdge(c.runtime)}` +
            marks(c.cp)) : "none"}`);
    }
    const allWorse = results.flatMap((r) => r.compared.filter(runtimeWorse).map((c) => ({ r, c })));
    const overlapping = allWorse.filter(({ r, c }) => (r.overlapsResolved ?? []).includes(c.cp)).length;
    L.push("", `${allWorse.length} glyphs in all, ${overlapping} of them with overlapping contours.`, "");

    L.push("## Why the two still differ", "");
    L.push("- **Overlapping contours.** Both generators merge a glyph's overlapping contours into one outline " +
        "before making its field (fonts/REPORT.md lists the glyphs the generator merged): the contours are traced " +
        "as polylines to 1/4096 em on a grid of 1/64 font unit and replaced by the outline of the area the non-zero " +
        "rule fills. The merge itself is each one's own (the generator's uses a polygon clipping library, facegen " +
        "its own), so the merged outlines agree to the grid, except that facegen puts back as curves the font's " +
        "curves that no other contour cut or covered (they lie within 1/4096 em of the polylines); where a merge would exceed facegen's limits (more " +
        "than 6000 traced vertices, or more edges than the glyph's work allows) facegen keeps the font's contours " +
        "and takes each texel's values from the nearest contour that bounds the ink there, which rounds the " +
        "corners where two contours meet. Once no edge is buried, facegen takes each channel from the nearest " +
        "edge of its colour anywhere in the outline, so a thin bar between two counters keeps smooth channels.");
    L.push("- **Mending.** The embedded atlases were mended texel by texel until the gate found no stray pixels; " +
        "a run-time face is drawn as built, so a speck left by its own correction stays (the \"after mending\" " +
        "column shows the gate could remove it).");
    L.push("- **Corners and thin wedges.** Both generators make a multi-channel field of the same outline, but " +
        "they colour edges and correct clashing texels by their own rules, so a sharp corner or a gap finer " +
        "than a texel comes out a little differently in each: better in one glyph, worse in the next.");
    L.push("");
    L.push("## Drawn as \"?\" at run time", "");
    L.push("Characters the font lacks and the run-time face cannot compose from it; the generator takes them from a " +
        "donor face.", "");
    for (const r of results) {
        if (r.drawnAsMissing.length) L.push(`- ${r.name} (${r.drawnAsMissing.length}): ${glyphList(r.drawnAsMissing, hex)}`);
    }
    if (!results.some((r) => r.drawnAsMissing.length)) L.push("None.");
    L.push("");

    L.push("## Drawn as the font draws them at run time", "");
    L.push("The generator corrects these characters or draws them its own way (see fonts/REPORT.md); the run-time " +
        "face draws the font's own glyph. Each side is judged against what it draws: stray pixels and coverage " +
        "error per edge pixel, embedded → run-time.", "");
    for (const r of results) {
        if (r.ownGlyph.length) L.push(`- ${r.name}: ${glyphList(r.ownGlyph, hex, (c) => `${c.how}; stray ` +
            `${c.embedded.strayBefore} → ${c.runtime.strayBefore}, error ${perEdge(c.embedded)} → ${perEdge(c.runtime)}`)}`);
    }
    if (!results.some((r) => r.ownGlyph.length)) L.push("None.");
    L.push("");

    L.push("## Another horn", "");
    L.push("Horned letters (Ơ, Ư and their toned forms) the generator composed with the horn of the face's donor " +
        "(tools/fontgen/lib/faces.mjs, `hornDonor`). A run-time face has no donor: it takes the font's own " +
        "anchored horn, or lends Oswald Bold's (facegen/letters/lent_horn.cpp), so where the embedded face's donor is " +
        "another face the two letters differ by design and are not compared.", "");
    for (const r of results) {
        if ((r.otherHorn ?? []).length) L.push(`- ${r.name} (${r.otherHorn.length}): ${glyphList(r.otherHorn, hex)}`);
    }
    if (!results.some((r) => (r.otherHorn ?? []).length)) L.push("None.");
    L.push("");

    L.push("## Embedded only", "");
    for (const r of results) {
        if (r.embeddedOnly.length) L.push(`- ${r.name}: ${glyphList(r.embeddedOnly, hex)}`);
    }
    L.push("");
    return L.join("\n");
}
