#pragma once
// What the shaping tests share: a font file opened as the effect opens one,
// and where a shaped name's glyphs are drawn.

#include "facegen/font/name_shaping.h"
#include "facegen/font/opened_font.h"
#include "tests/support/glyph_ink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace shapingtest {

/// The font file opened by facegen; null, with the reason added as a test failure, when it cannot be.
inline std::unique_ptr<facegen::OpenedFont> openFontFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::unique_ptr<facegen::OpenedFont> font = facegen::OpenedFont::open(bytes.data(), bytes.size(), error);
    EXPECT_NE(font, nullptr) << path << ": " << (bytes.empty() ? "missing; run scripts/install-deps.sh" : error);
    return font;
}

/// `name` shaped by a fresh shaper with the font file at `path`; no glyphs
/// (and a test failure) when the font cannot be opened.
inline facegen::ShapedName shapeWithFontFile(const std::string& path, const std::u32string& name)
{
    facegen::ShapedName shaped;
    const std::unique_ptr<facegen::OpenedFont> font = openFontFile(path);
    if (font) facegen::NameShaper().shape(*font, name, shaped);
    return shaped;
}

/// Each glyph at its pen position plus its offset, font units, left to right.
inline std::vector<testink::PlacedGlyph> placedGlyphs(const std::vector<facegen::NameGlyph>& glyphs)
{
    std::vector<testink::PlacedGlyph> placed;
    double pen = 0;
    for (const facegen::NameGlyph& g : glyphs) {
        placed.push_back({g.glyph, pen + g.xOffset, double(g.yOffset)});
        pen += g.xAdvance;
    }
    return placed;
}

} // namespace shapingtest
