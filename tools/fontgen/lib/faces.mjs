// The twelve catalogue faces in catalogue order, with the atlas parameters
// that the run-time code relies on (em size in atlas pixels, distance range).
// The order is the "Font" option's, and `displayName` its label: both go into
// the generated face records, so the labels cannot drift from the faces.
// Faces without a horn (or without a letter such as U+00DF) borrow it from a
// donor face of similar weight. `turnedForms` lists inverted punctuation that
// a font draws wrongly; the generator builds it as the turned (rotated by
// 180 degrees) form of the upright mark, as the other faces draw it.

const arrows = [0x2190, 0x2191, 0x2192, 0x2193];

export const faces = [
    { name: "Anton", displayName: "Anton", file: "anton/400Regular/Anton_400Regular.ttf", em: 64, range: 10,
      extras: [...arrows, 0x25A0, 0x25A1, 0x25B2, 0x25BC, 0x25C6, 0x25C7] },
    { name: "BebasNeue", displayName: "Bebas Neue", hornDonor: "OswaldBold", letterDonor: "OswaldBold", file: "bebas-neue/400Regular/BebasNeue_400Regular.ttf", em: 64, range: 10,
      extras: [0x25CB] },
    { name: "OswaldBold", displayName: "Oswald Bold", file: "oswald/700Bold/Oswald_700Bold.ttf", em: 64, range: 10, extras: [] },
    { name: "LeagueGothic", displayName: "League Gothic", file: "league-gothic/400Regular/LeagueGothic_400Regular.ttf", em: 64, range: 10,
      extras: [] },
    { name: "ArchivoBlack", displayName: "Archivo Black", hornDonor: "BlackOpsOne", letterDonor: "BlackOpsOne", file: "archivo-black/400Regular/ArchivoBlack_400Regular.ttf", em: 64, range: 10,
      extras: [...arrows] },
    { name: "BowlbyOne", displayName: "Bowlby One", hornDonor: "BlackOpsOne", letterDonor: "ArchivoBlack", file: "bowlby-one/400Regular/BowlbyOne_400Regular.ttf", em: 64, range: 10, extras: [] },
    { name: "SixCaps", displayName: "Six Caps", hornDonor: "LeagueGothic", letterDonor: "LeagueGothic", file: "six-caps/SixCaps_400Regular.ttf", em: 72, range: 10, extras: [],
      turnedForms: [{ cp: 0xBF, from: 0x3F, fault: "is the question mark flipped upside down (a mirror image of the turned form) and lies beyond its own advance, over the next letter" }] },
    { name: "Staatliches", displayName: "Staatliches", hornDonor: "OswaldBold", letterDonor: "OswaldBold", file: "staatliches/400Regular/Staatliches_400Regular.ttf", em: 64, range: 10,
      extras: [] },
    { name: "BlackOpsOne", displayName: "Black Ops One", file: "black-ops-one/400Regular/BlackOpsOne_400Regular.ttf", em: 64, range: 10,
      extras: [] },
    { name: "Bungee", displayName: "Bungee", file: "bungee/400Regular/Bungee_400Regular.ttf", em: 64, range: 10,
      extras: [...arrows, 0x25A0, 0x25B2, 0x25BC, 0x25C6] },
    // This Rubik Mono One maps U+00C0 to the glyph of "Ä" and U+00C4 to that
    // of "À" (its small letters, drawn as capitals too, are right).
    { name: "RubikMonoOne", displayName: "Rubik Mono", hornDonor: "BlackOpsOne", letterDonor: "ArchivoBlack", file: "rubik-mono-one/400Regular/RubikMonoOne_400Regular.ttf", em: 64, range: 10,
      extras: [], swappedCodePoints: [[0xC0, 0xC4]] },
    { name: "Monoton", displayName: "Monoton Neon", hornDonor: "OswaldBold", letterDonor: "OswaldBold", file: "monoton/400Regular/Monoton_400Regular.ttf", em: 64, range: 8, extras: [],
      turnedForms: [{ cp: 0xBF, from: 0x3F, fault: "is an upright copy of the question mark" },
                    { cp: 0xA1, from: 0x21, fault: "is an upright copy of the exclamation mark" }] },
];

export const atlasWidth = 1024;

/// The box margin around every outline, in atlas pixels.
export function boxMargin(face) {
    return face.range / 2 + 2;
}
