#include "names_file/names_file_format.h"

#include "text/unicode.h"

#include <algorithm>
#include <cstdint>

namespace namesfile {

namespace {

std::string utf16AsUtf8(std::string_view bytes, bool littleEndian)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    const auto unitAt = [&](size_t offset) {
        const auto first = static_cast<uint8_t>(bytes[offset]);
        const auto second = static_cast<uint8_t>(bytes[offset + 1]);
        return static_cast<char32_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    };
    // The mark itself is skipped; an odd last byte is half a unit and is dropped.
    for (size_t offset = 2; offset + 1 < bytes.size(); offset += 2) {
        const char32_t unit = unitAt(offset);
        if (unit >= 0xD800 && unit <= 0xDBFF && offset + 3 < bytes.size()) {
            const char32_t low = unitAt(offset + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                text::appendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
                offset += 2;
                continue;
            }
        }
        // A surrogate without its partner is malformed, skipped as malformed UTF-8 is.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        text::appendUtf8(unit, out);
    }
    return out;
}

/// White space trimmed from both ends of a line: ASCII space and controls, and the
/// Unicode spaces an editor or a spreadsheet export may leave (no-break, ideographic).
bool isTrimmed(char32_t codepoint)
{
    return codepoint <= 0x20 || codepoint == 0x7F || codepoint == 0x85 || codepoint == 0xA0 ||
           codepoint == 0x1680 || (codepoint >= 0x2000 && codepoint <= 0x200B) || codepoint == 0x2028 ||
           codepoint == 0x2029 || codepoint == 0x202F || codepoint == 0x205F || codepoint == 0x3000 ||
           codepoint == 0xFEFF;
}

/// Appends the name in line[first, last), trimmed at both ends and cut at longestName
/// (trimmed after the cut as well, so a cut name never ends in a space); nothing when empty.
void appendName(const std::u32string& line, size_t first, size_t last, std::vector<std::u32string>& names)
{
    while (first < last && isTrimmed(line[first]))
        ++first;
    last = std::min(last, first + longestName);
    while (last > first && isTrimmed(line[last - 1]))
        --last;
    if (last > first)
        names.emplace_back(line, first, last - first);
}

} // namespace

TextEncoding detectEncoding(std::string_view bytes)
{
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
        return TextEncoding::Utf16Le;
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF)
        return TextEncoding::Utf16Be;
    return TextEncoding::Utf8;
}

std::string textAsUtf8(std::string_view bytes)
{
    switch (detectEncoding(bytes)) {
    case TextEncoding::Utf16Le:
        return utf16AsUtf8(bytes, true);
    case TextEncoding::Utf16Be:
        return utf16AsUtf8(bytes, false);
    case TextEncoding::Utf8:
        break;
    }
    return std::string(bytes);
}

std::vector<std::u32string> namesOfFile(std::string_view bytes)
{
    const std::string utf8 = textAsUtf8(bytes);
    std::vector<std::u32string> names;
    std::u32string line;
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        // Each line is decoded alone, so a malformed sequence never swallows a line end.
        text::decodeUtf8Into(std::string_view(utf8).substr(start, end - start), line);
        // The decoder takes an overlong form of a line feed for one; like the "Names" text,
        // the line is then split there too.
        size_t piece = 0;
        while (piece <= line.size()) {
            size_t pieceEnd = line.find(U'\n', piece);
            if (pieceEnd == std::u32string::npos)
                pieceEnd = line.size();
            appendName(line, piece, pieceEnd, names);
            piece = pieceEnd + 1;
        }
        start = end + 1;
    }
    return names;
}

} // namespace namesfile
