#include "text/unicode.h"

#include "text/mark_composition.h"
#include "text/unicode_upper_case.h"

namespace text {

namespace {

constexpr char32_t byteOrderMark = 0xFEFF;
constexpr char32_t combiningFirst = 0x0300;
constexpr char32_t combiningLast = 0x036F;

} // namespace

void decodeUtf8Into(std::string_view bytes, std::u32string& out)
{
    out.clear();
    const std::size_t n = bytes.size();
    if (n > 3)
        out.reserve(n);

    std::size_t i = 0;
    while (i < n) {
        const uint32_t lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char32_t>(lead));
            ++i;
            continue;
        }

        std::size_t length;
        uint32_t value;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            ++i;   // stray continuation byte or an impossible lead byte
            continue;
        }

        // A sequence cut off by the end of the text ends decoding, together
        // with whatever bytes followed its lead.
        if (i + length - 1 >= n)
            return;

        bool broken = false;
        for (std::size_t k = 1; k < length; ++k) {
            const uint32_t c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80) {
                broken = true;
                break;
            }
            value = (value << 6) | (c & 0x3F);
        }
        if (broken) {
            ++i;   // drop the lead only; the offending byte is read as a new lead
            continue;
        }
        i += length;

        const char32_t codepoint = static_cast<char32_t>(value);
        if (codepoint == byteOrderMark)
            continue;
        if (codepoint >= combiningFirst && codepoint <= combiningLast) {
            // The fonts carry precomposed letters, not marks: fold the mark
            // into the previous letter when possible, otherwise drop it.
            if (!out.empty()) {
                const uint32_t composed = composeMark(out.back(), codepoint);
                if (composed != 0)
                    out.back() = static_cast<char32_t>(composed);
            }
            continue;
        }
        out.push_back(codepoint);
    }
}

std::u32string decodeUtf8(std::string_view bytes)
{
    std::u32string out;
    decodeUtf8Into(bytes, out);
    return out;
}

std::u32string decodeUtf8(const char* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return std::u32string();
    return decodeUtf8(std::string_view(bytes, length));
}

// The short table below decides Basic Latin, Latin-1, Latin Extended-A, the
// Vietnamese horn letters and U+1EA0..U+1EF9: the letters the embedded faces
// were drawn for, with what it leaves as typed there (U+00DF, U+00FF, U+0131,
// U+0138, U+0149, U+017F). Every other cased letter, Latin beyond those ranges
// (Romanian s and t with comma below) and every other script alike, takes
// Unicode's simple uppercase mapping from the generated runs, one code point for
// one, so a name keeps its length and its letters' positions. Symbols shared by
// every script stay as typed; a combining mark of one script follows it (U+0345
// YPOGEGRAMMENI becomes U+0399). The rule and its reasons live in
// tools/gen_upper_case.py.
char32_t toUpper(char32_t c)
{
    const bool odd = (c & 1u) != 0;
    if (c >= 0x0061 && c <= 0x007A)
        return c - 0x20;
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)
        return c - 0x20;
    if (c >= 0x0101 && c <= 0x0137 && odd && c != 0x0131)
        return c - 1;
    if (c >= 0x013A && c <= 0x0148 && !odd)
        return c - 1;
    if (c >= 0x014B && c <= 0x0177 && odd)
        return c - 1;
    if (c >= 0x017A && c <= 0x017E && !odd)
        return c - 1;
    if (c == 0x01A1)
        return 0x01A0;
    if (c == 0x01B0)
        return 0x01AF;
    if (c >= 0x1EA0 && c <= 0x1EF9 && odd)
        return c - 1;
    return unicodeUpperCase(c);
}

void appendUtf8(char32_t c, std::string& out)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendUtf8(c, out);
    return out;
}

std::u32string toUpper(const std::u32string& text)
{
    std::u32string out(text);
    for (char32_t& c : out)
        c = toUpper(c);
    return out;
}

} // namespace text
