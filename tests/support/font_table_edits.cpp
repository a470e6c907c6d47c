#include "tests/support/font_table_edits.h"

#include <hb.h>

#include <cstdint>
#include <map>

namespace facegen_test {

namespace {

std::uint32_t readU32(const std::vector<unsigned char>& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void putU16(std::vector<unsigned char>& b, std::uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}

void putU32(std::vector<unsigned char>& b, std::uint32_t v)
{
    putU16(b, v >> 16);
    putU16(b, v & 0xFFFF);
}

void setU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + std::size_t(k)] = static_cast<unsigned char>(v >> (24 - 8 * k));
}

// Where the table tagged `tag` starts (its record's offset field), or 0 when the font has none.
std::size_t tableRecord(const std::vector<unsigned char>& bytes, const char* tag)
{
    if (bytes.size() < 12) return 0;
    const std::size_t tables = std::size_t(bytes[4]) << 8 | bytes[5];
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (record + 16 > bytes.size()) return 0;
        if (readU32(bytes, record) == hb_tag_from_string(tag, 4)) return record;
    }
    return 0;
}

// The font's own character to glyph mapping, as HarfBuzz reads it.
std::map<char32_t, std::uint32_t> characterMap(const std::vector<unsigned char>& bytes)
{
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), unsigned(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_set_t* characters = hb_set_create();
    hb_face_collect_unicodes(face, characters);
    std::map<char32_t, std::uint32_t> map;
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(characters, &c);) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font, c, &glyph)) map[char32_t(c)] = glyph;
    }
    hb_set_destroy(characters);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return map;
}

// A character map table with one Windows UCS-4 subtable, one group per character.
std::vector<unsigned char> format12Table(const std::map<char32_t, std::uint32_t>& map)
{
    std::vector<unsigned char> t;
    putU16(t, 0);   // version
    putU16(t, 1);   // one subtable
    putU16(t, 3);   // Windows
    putU16(t, 10);  // UCS-4
    putU32(t, 12);  // subtable offset
    putU16(t, 12);  // format
    putU16(t, 0);
    putU32(t, std::uint32_t(16 + 12 * map.size()));
    putU32(t, 0);   // language
    putU32(t, std::uint32_t(map.size()));
    for (const auto& [character, glyph] : map) {
        putU32(t, std::uint32_t(character));
        putU32(t, std::uint32_t(character));
        putU32(t, glyph);
    }
    return t;
}

} // namespace

std::vector<unsigned char> withSwappedCharacters(const std::vector<unsigned char>& bytes, char32_t a, char32_t b)
{
    std::map<char32_t, std::uint32_t> map = characterMap(bytes);
    if (bytes.size() < 12 || !map.count(a) || !map.count(b)) return {};
    std::swap(map[a], map[b]);
    // The new table goes at the end, four-byte aligned; the old one stays
    // behind as bytes no table points to.
    std::vector<unsigned char> out = bytes;
    while (out.size() % 4 != 0) out.push_back(0);
    const std::size_t tableAt = out.size();
    const std::vector<unsigned char> table = format12Table(map);
    out.insert(out.end(), table.begin(), table.end());
    const std::size_t record = tableRecord(bytes, "cmap");
    if (record == 0) return {};
    setU32(out, record + 8, std::uint32_t(tableAt));
    setU32(out, record + 12, std::uint32_t(table.size()));
    return out;
}

std::vector<unsigned char> withUnitsPerEm(const std::vector<unsigned char>& bytes, std::uint16_t units)
{
    const std::size_t record = tableRecord(bytes, "head");
    if (record == 0) return {};
    // The units per em follow the version, revision, checksum adjustment,
    // magic number and flags: 18 bytes into the table.
    const std::size_t at = std::size_t(readU32(bytes, record + 8)) + 18;
    if (at + 2 > bytes.size()) return {};
    std::vector<unsigned char> out = bytes;
    out[at] = static_cast<unsigned char>(units >> 8);
    out[at + 1] = static_cast<unsigned char>(units & 0xFF);
    return out;
}

} // namespace facegen_test
