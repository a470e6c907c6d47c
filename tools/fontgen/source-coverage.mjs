// Prints, as Markdown tables, which letters beyond the embedded set each
// built-in face's source font can give: per Unicode block, the block's
// letters the font maps and how many more the font tool's composer could
// build from the font's own letters and accents; per language, whether the
// alphabet is complete. For the README; run by maintainers only, after
// `npm ci` here, with Debian's unicode-data package (the block list and the
// letters' general categories come from it):
//
//   node source-coverage.mjs

import fs from "node:fs";
import { faces } from "./lib/faces.mjs";
import { faceCodePoints } from "./lib/coverage.mjs";
import { FontFile } from "./lib/fontfile.mjs";
import { LetterComposer } from "./lib/compose.mjs";

const unicodeData = "/usr/share/unicode";

// Alphabets beyond ASCII, both cases, of the languages whose names a "?"
// would spoil most often at European events (Vietnamese and the Latin-1
// languages are in the embedded set already).
const cyrillicBasic = span(0x410, 0x44F).map((c) => String.fromCodePoint(c)).join("");
const alphabets = [
    { language: "Polish", letters: "ĄĆĘŁŃÓŚŹŻąćęłńóśźż" },
    { language: "Czech", letters: "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž" },
    { language: "Slovak", letters: "ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽáäčďéíĺľňóôŕšťúýž" },
    { language: "Hungarian", letters: "ÁÉÍÓÖŐÚÜŰáéíóöőúüű" },
    { language: "Romanian", letters: "ĂÂÎȘȚăâîșț" },
    { language: "Turkish", letters: "ÇĞİÖŞÜçğıöşü" },
    { language: "Croatian", letters: "ČĆĐŠŽčćđšž" },
    { language: "Latvian", letters: "ĀČĒĢĪĶĻŅŠŪŽāčēģīķļņšūž" },
    { language: "Lithuanian", letters: "ĄČĘĖĮŠŲŪŽąčęėįšųūž" },
    { language: "Estonian", letters: "ÄÕÖŠÜŽäõöšüž" },
    { language: "Greek", letters: "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫαβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώϊϋΐΰ" },
    { language: "Russian", letters: `${cyrillicBasic}Ёё` },
    { language: "Ukrainian", letters: "ҐЄІЇґєії" + [...cyrillicBasic].filter((c) => !"ЪЫЭъыэ".includes(c)).join("") },
    { language: "Serbian Cyrillic", letters: "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШабвгдђежзијклљмнњопрстћуфхцчџш" },
];

// The blocks of the scripts names are written in; a font's other letters
// (phonetic, modifier, full-width letters) count only in the total.
const nameBlocks = ["Latin Extended-A", "Latin Extended-B", "Latin Extended Additional", "Greek and Coptic",
    "Greek Extended", "Cyrillic", "Cyrillic Supplement", "Armenian", "Hebrew", "Arabic", "Georgian"];

// An alphabet lacking more letters than this is given as a count.
const lackingListed = 6;

function span(first, last) {
    const out = [];
    for (let c = first; c <= last; c++) out.push(c);
    return out;
}

/// Unicode's blocks, each with the code points its letters (general category L) have.
function unicodeBlocks() {
    const letters = new Set();
    for (const line of fs.readFileSync(`${unicodeData}/UnicodeData.txt`, "utf8").split("\n")) {
        const [code, , category] = line.split(";");
        if (category?.startsWith("L")) letters.add(parseInt(code, 16));
    }
    const blocks = [];
    for (const line of fs.readFileSync(`${unicodeData}/Blocks.txt`, "utf8").split("\n")) {
        const m = /^([0-9A-F]+)\.\.([0-9A-F]+); (.+)$/.exec(line.trim());
        if (!m) continue;
        const first = parseInt(m[1], 16), last = parseInt(m[2], 16);
        if (first > 0x2FFFF) break;
        blocks.push({ name: m[3], letters: span(first, last).filter((c) => letters.has(c)) });
    }
    return blocks;
}

function openFace(name) {
    const f = faces.find((x) => x.name === name);
    return { name, font: new FontFile(f.file) };
}

/// What a face's source font gives: its own letters, and those the font
/// tool's composer builds from them (a letter it cannot build throws).
function faceLetters(face) {
    const font = new FontFile(face.file, face.swappedCodePoints);
    const composer = new LetterComposer(font,
        face.hornDonor ? openFace(face.hornDonor) : null,
        face.letterDonor ? openFace(face.letterDonor) : null,
        face.turnedForms ?? []);
    const embedded = new Set(faceCodePoints(face));
    const composable = new Map();
    return {
        embedded,
        has: (cp) => font.has(cp),
        composable(cp) {
            if (!composable.has(cp)) {
                let ok = false;
                try {
                    ok = [...String.fromCodePoint(cp).normalize("NFD")].length > 1 && composer.letter(cp) !== undefined;
                } catch {
                    ok = false;
                }
                composable.set(cp, ok);
            }
            return composable.get(cp);
        },
    };
}

function blockTable(blocks, perFace) {
    // Letters of the embedded set (the same in every face) are left out.
    const embedded = perFace[0].embedded;
    const beyond = (b) => b.letters.filter((c) => !embedded.has(c));
    const shown = nameBlocks.map((name) => blocks.find((b) => b.name === name))
        .filter((b) => b && perFace.some((f) => beyond(b).some(f.has)));
    const lines = [];
    lines.push(`| face | ${shown.map((b) => `${b.name} (${beyond(b).length})`).join(" | ")} | all letters |`);
    lines.push(`|---|${shown.map(() => "---|").join("")}---|`);
    faces.forEach((face, i) => {
        const f = perFace[i];
        const cells = shown.map((b) => {
            const own = beyond(b).filter(f.has).length;
            const composed = beyond(b).filter((c) => !f.has(c) && f.composable(c)).length;
            if (own === 0 && composed === 0) return "–";
            return composed > 0 ? `${own} + ${composed}` : `${own}`;
        });
        const all = blocks.flatMap(beyond).filter(f.has).length;
        lines.push(`| ${face.displayName} | ${cells.join(" | ")} | ${all} |`);
    });
    return lines;
}

function languageTable(perFace) {
    const lines = [];
    lines.push(`| face | ${alphabets.map((a) => a.language).join(" | ")} |`);
    lines.push(`|---|${alphabets.map(() => "---|").join("")}`);
    faces.forEach((face, i) => {
        const f = perFace[i];
        const cells = alphabets.map(({ letters }) => {
            const cps = [...letters].map((c) => c.codePointAt(0));
            const lacking = cps.filter((c) => !f.embedded.has(c) && !f.has(c) && !f.composable(c));
            const composed = cps.filter((c) => !f.embedded.has(c) && !f.has(c) && f.composable(c));
            if (lacking.length === cps.length) return "–";
            if (lacking.length > lackingListed) return `${cps.length - lacking.length} of ${cps.length}`;
            if (lacking.length > 0) return `lacks ${lacking.map((c) => String.fromCodePoint(c)).join(" ")}`;
            return composed.length > 0 ? `✓ (${composed.length} composed)` : "✓";
        });
        lines.push(`| ${face.displayName} | ${cells.join(" | ")} |`);
    });
    return lines;
}

const blocks = unicodeBlocks();
const perFace = faces.map(faceLetters);
const out = [];
out.push("Letters beyond the embedded set, per Unicode block: those the face's source font has + those the font " +
    "tool composes from the font's own letters and accents; in brackets the block's letters beyond the embedded set. " +
    "\"All letters\": every letter of the font beyond the embedded set, in any block.", "");
out.push(...blockTable(blocks, perFace));
out.push("", "Alphabets beyond ASCII: ✓ every letter (the embedded set, the font's own, or composed); " +
    "otherwise the letters neither the font nor composing gives (their count when there are many); – none of them.", "");
out.push(...languageTable(perFace));
console.log(out.join("\n"));
