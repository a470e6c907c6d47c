/*
 * Assembles a complete TrueType file in memory, table by table. tinyTrueType first turns the
 * contours into glyph data with glyphData, because the loca table needs its size, then writes the
 * other tables through a byte writer and joins them behind a directory. The directory's offsets
 * are computed before any table is appended, so both passes over the table map must keep the same
 * order and padding. manySidedPolygon supplies a contour with a chosen number of points.
 */
#include "tests/facegen/tiny_truetype.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace facegen_test {

namespace {

// Appends numbers high byte first, as TrueType stores them, whatever the machine's own byte order:
// u16(0x1234) adds 0x12, then 0x34. Higher bits are dropped.
struct Writer {
    std::vector<unsigned char> bytes;
    void u8(unsigned v) { bytes.push_back(static_cast<unsigned char>(v)); }
    void u16(unsigned v)
    {
        u8(v >> 8);
        u8(v & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void zeros(int n) { bytes.insert(bytes.end(), std::size_t(n), 0); }
};

// Writes one simple glyph: contour count, bounding box, contour ends, flags, then every x and
// after them every y. Without points the box stays zero.
std::vector<unsigned char> glyphData(const std::vector<std::vector<FontPoint>>& contours)
{
    Writer w;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const auto& c : contours) {
        for (const FontPoint& p : c) {
            if (first) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                first = false;
            }
            minX = std::min<int>(minX, p.x);
            maxX = std::max<int>(maxX, p.x);
            minY = std::min<int>(minY, p.y);
            maxY = std::max<int>(maxY, p.y);
        }
    }
    w.u16(unsigned(contours.size()));
    // The cast keeps the 16-bit two's complement of a negative coordinate: -2 is stored as 0xFFFE.
    w.u16(unsigned(std::uint16_t(minX)));
    w.u16(unsigned(std::uint16_t(minY)));
    w.u16(unsigned(std::uint16_t(maxX)));
    w.u16(unsigned(std::uint16_t(maxY)));
    unsigned end = 0;
    for (const auto& c : contours) {
        end += unsigned(c.size());
        // The index of the contour's last point, counted through all contours: sizes 4 and 3 give
        // 3 and 6. A contour needs at least one point.
        w.u16(end - 1);
    }
    w.u16(0); // no instructions
    for (const auto& c : contours) {
        for (const FontPoint& p : c) w.u8(p.offCurve ? 0 : 1); // on or off the curve, 16-bit deltas
    }
    for (int axis = 0; axis < 2; ++axis) {
        int previous = 0;
        for (const auto& c : contours) {
            for (const FontPoint& p : c) {
                const int v = axis == 0 ? p.x : p.y;
                // Differences start from 0 and run on across contours, so x values 100, 500, 300
                // are stored as 100, 400, -200.
                w.u16(unsigned(std::uint16_t(std::int16_t(v - previous))));
                previous = v;
            }
        }
    }
    while (w.bytes.size() % 4) w.u8(0);
    return w.bytes;
}

} // namespace

std::vector<unsigned char> tinyTrueType(const std::vector<std::vector<FontPoint>>& contours, std::uint16_t unitsPerEm,
                                        std::uint16_t character)
{
    std::size_t pointTotal = 0;
    for (const auto& c : contours) pointTotal += c.size();
    const std::vector<unsigned char> glyf = glyphData(contours);
    std::map<std::string, std::vector<unsigned char>> tables;

    Writer head;
    head.u32(0x00010000);
    head.u32(0x00010000);
    head.u32(0);
    head.u32(0x5F0F3CF5);
    head.u16(0);
    head.u16(unitsPerEm);
    head.zeros(16); // created, modified
    head.u16(0);
    head.u16(0);
    head.u16(1000);
    head.u16(1000);
    head.u16(0);
    head.u16(8);
    head.u16(2);
    head.u16(1); // long loca offsets
    head.u16(0);
    tables["head"] = head.bytes;

    Writer hhea;
    hhea.u32(0x00010000);
    hhea.u16(800);
    hhea.u16(unsigned(std::uint16_t(std::int16_t(-200))));
    hhea.u16(0);
    hhea.u16(1000);
    hhea.zeros(2 * 3);
    hhea.u16(1);
    hhea.zeros(2 * 2);
    hhea.zeros(2 * 4);
    hhea.u16(0);
    hhea.u16(2); // metrics for both glyphs
    tables["hhea"] = hhea.bytes;

    Writer maxp;
    maxp.u32(0x00010000);
    maxp.u16(2);
    maxp.u16(unsigned(pointTotal));
    maxp.u16(unsigned(contours.size()));
    maxp.zeros(2 * 2);
    maxp.u16(2);
    maxp.zeros(2 * 8);
    tables["maxp"] = maxp.bytes;

    Writer hmtx;
    hmtx.u16(500);
    hmtx.u16(0);
    hmtx.u16(1000);
    hmtx.u16(0);
    tables["hmtx"] = hmtx.bytes;

    Writer loca;
    loca.u32(0);
    // Two equal offsets make glyph 0 empty; glyph 1 then spans the whole glyf table.
    loca.u32(0);
    loca.u32(std::uint32_t(glyf.size()));
    tables["loca"] = loca.bytes;
    tables["glyf"] = glyf;

    // Format 4: one segment mapping the character to glyph 1, and the closing segment.
    Writer cmap;
    cmap.u16(0);
    cmap.u16(1);
    cmap.u16(3);
    cmap.u16(1);
    cmap.u32(12);
    cmap.u16(4);
    // 16 fixed bytes plus four arrays of two 16-bit entries make 32.
    cmap.u16(16 + 4 * 2 * 2);
    cmap.u16(0);
    cmap.u16(4); // two segments
    cmap.u16(4);
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(character);
    cmap.u16(0xFFFF);
    cmap.u16(0);
    cmap.u16(character);
    cmap.u16(0xFFFF);
    // The delta is added modulo 65536: for 'A' (65) it is 0xFFC0, and 65 + 0xFFC0 wraps to glyph
    // 1. The closing segment's delta of 1 takes 0xFFFF to glyph 0.
    cmap.u16(unsigned(std::uint16_t(1 - character)));
    cmap.u16(1);
    cmap.u16(0);
    cmap.u16(0);
    tables["cmap"] = cmap.bytes;

    Writer font;
    font.u32(0x00010000);
    font.u16(unsigned(tables.size()));
    // Search values for seven tables: the largest power of two is 4, so 4 * 16 = 64, its exponent
    // is 2, and 112 - 64 leaves 48. The two constants must change if the count leaves the range 4
    // to 7.
    font.u16(64);
    font.u16(2);
    font.u16(unsigned(tables.size() * 16 - 64));
    std::uint32_t offset = std::uint32_t(12 + 16 * tables.size());
    for (const auto& [tag, data] : tables) { // std::map keeps the tags sorted
        for (char ch : tag) font.u8(unsigned(ch));
        font.u32(0);
        font.u32(offset);
        font.u32(std::uint32_t(data.size()));
        // The directory records the unpadded length, but the offset advances to a multiple of
        // four: the 54 bytes of head move it by 56.
        offset += std::uint32_t((data.size() + 3) / 4 * 4);
    }
    for (const auto& entry : tables) {
        font.bytes.insert(font.bytes.end(), entry.second.begin(), entry.second.end());
        while (font.bytes.size() % 4) font.u8(0);
    }
    return font.bytes;
}

std::vector<FontPoint> manySidedPolygon(int points)
{
    std::vector<FontPoint> out;
    for (int i = 0; i < points; ++i) {
        const double a = -6.283185307179586 * i / points; // clockwise, as TrueType draws outer contours
        // Rounding keeps x within 100 to 900 and y within 0 to 800; with very many points,
        // neighbours can coincide.
        out.push_back({std::int16_t(std::lround(500 + 400 * std::cos(a))), std::int16_t(std::lround(400 + 400 * std::sin(a)))});
    }
    return out;
}

} // namespace facegen_test
