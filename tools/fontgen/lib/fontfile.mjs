// One source font opened with HarfBuzz: cmap, advances, outlines, metrics.

import fs from "node:fs";
import path from "node:path";
import * as hb from "harfbuzzjs";
import { outlineFromFont } from "./outline.mjs";

export const fontPackageRoot = new URL("../node_modules/@expo-google-fonts/", import.meta.url).pathname;

export class FontFile {
    /// swaps: pairs of code points whose cmap entries the font has the wrong way round.
    constructor(relativePath, swaps = []) {
        this.swaps = new Map();
        for (const [a, b] of swaps) {
            this.swaps.set(a, b);
            this.swaps.set(b, a);
        }
        this.path = path.join(fontPackageRoot, relativePath);
        const data = fs.readFileSync(this.path);
        const bytes = data.buffer.slice(data.byteOffset, data.byteOffset + data.length);
        this.face = new hb.Face(new hb.Blob(bytes));
        this.font = new hb.Font(this.face);
        this.upem = this.face.upem;
        this.buffer = new hb.Buffer();
        this.features = ["-liga", "-calt", "-clig", "-dlig", "-rlig"].map((f) => hb.Feature.fromString(f));
    }

    /// Glyph id of a code point, or undefined when the cmap lacks it.
    glyph(cp) {
        const g = this.font.nominalGlyph(this.swaps.get(cp) ?? cp);
        return g === undefined || g === 0 ? undefined : g;
    }

    has(cp) {
        return this.glyph(cp) !== undefined;
    }

    advance(glyphId) {
        return this.font.glyphHAdvance(glyphId);
    }

    outline(glyphId) {
        return outlineFromFont(this.font, glyphId);
    }

    metric(tag) {
        return this.font.getMetricPosition(hb.MetricsTag[tag]);
    }

    /// Shapes a run of code points left to right as Latin text, with
    /// ligatures and contextual alternates off; returns glyph ids and positions.
    shape(codePoints) {
        const buf = this.buffer;
        buf.clearContents();
        buf.addCodePoints(codePoints);
        buf.setDirection(hb.Direction.LTR);
        buf.setScript("Latn");
        buf.setLanguage("en");
        hb.shape(this.font, buf, this.features);
        return buf.getGlyphInfosAndPositions();
    }
}
