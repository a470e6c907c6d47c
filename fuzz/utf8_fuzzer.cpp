// UTF-8 decoding and upper-casing on arbitrary bytes. Besides the sanitizers'
// checks: the decoder never yields more code points than bytes, never keeps a
// byte-order mark or a combining mark, agrees with its storage-reusing twin,
// decodes pure ASCII to itself and valid UTF-8 of letters without marks to
// exactly the encoded code points; upper-casing keeps the length, is
// idempotent and leaves what its Latin table leaves as typed (ß, ÿ, ı, ſ) alone.
#include "fuzz_check.h"
#include "text/unicode.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

using fuzzcheck::require;

bool isCombiningMark(char32_t c)
{
    return c >= 0x300 && c <= 0x36F;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void checkDecoded(const std::string& bytes, const std::u32string& decoded)
{
    require(decoded.size() <= bytes.size(), "more code points than bytes");
    for (char32_t c : decoded) {
        require(c != 0xFEFF, "a byte-order mark survived");
        require(!isCombiningMark(c), "a combining mark survived");
        require(c <= 0x1FFFFF, "a code point wider than 21 bits");
    }
    std::u32string reused = U"left over from before";
    text::decodeUtf8Into(bytes, reused);
    require(reused == decoded, "decodeUtf8Into disagrees with decodeUtf8");
    require(text::decodeUtf8(bytes.data(), bytes.size()) == decoded, "the pointer form disagrees");

    bool ascii = true;
    for (unsigned char b : bytes)
        ascii = ascii && b < 0x80;
    if (ascii)
        require(decoded == std::u32string(bytes.begin(), bytes.end()), "ASCII did not decode to itself");
}

void checkUpper(const std::u32string& text)
{
    const std::u32string upper = text::toUpper(text);
    require(upper.size() == text.size(), "toUpper changed the length");
    require(text::toUpper(upper) == upper, "toUpper is not idempotent");
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        require(upper[i] == text::toUpper(c), "string and code point forms disagree");
        const bool covered = (c >= 0x61 && c <= 0x7A) || (c >= 0xE0 && c <= 0xFE) || (c >= 0x101 && c <= 0x17E) ||
                             c == 0x1A1 || c == 0x1B0 || (c >= 0x1EA0 && c <= 0x1EF9);
        const bool tableRanges = c <= 0x17F || c == 0x1A0 || c == 0x1A1 || c == 0x1AF || c == 0x1B0 ||
                                 (c >= 0x1EA0 && c <= 0x1EF9);
        if (!covered && tableRanges)
            require(upper[i] == c, "a code point the Latin table leaves as typed changed");
        else if (covered)
            require(upper[i] == c || upper[i] + 1 == c || upper[i] + 0x20 == c, "an upper case too far away");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string decoded = text::decodeUtf8(bytes);
    checkDecoded(bytes, decoded);
    checkUpper(decoded);

    // The same bytes read as code points, encoded as valid UTF-8: decoding must
    // give them back, except the marks and byte-order marks it folds or drops.
    FuzzedDataProvider fuzz(data, size);
    std::u32string points;
    std::string encoded;
    while (fuzz.remaining_bytes() >= 3) {
        char32_t c = fuzz.ConsumeIntegralInRange<char32_t>(1, 0x10FFFF);
        if (isCombiningMark(c) || c == 0xFEFF)
            continue;
        points += c;
        appendUtf8(encoded, c);
    }
    require(text::decodeUtf8(encoded) == points, "valid UTF-8 did not decode to its code points");
    checkUpper(points);
    return 0;
}
