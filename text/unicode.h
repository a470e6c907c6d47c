#pragma once
// UTF-8 decoding (with accent composition) and upper-casing: the Latin
// letters the embedded fonts cover, and every cased script beyond Latin by
// Unicode's simple mapping. Text is handled as UTF-32 code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

/// Decodes UTF-8 into code points; malformed bytes are skipped, a truncated
/// tail ends decoding, byte-order marks vanish and combining accents fold
/// into the preceding letter when a precomposed form exists.
std::u32string decodeUtf8(std::string_view bytes);

/// Same as decodeUtf8 over `length` bytes at `bytes`.
std::u32string decodeUtf8(const char* bytes, std::size_t length);

/// Decodes into `out`, replacing its contents and reusing its storage, so a
/// caller that keeps `out` between calls allocates only when it must grow.
void decodeUtf8Into(std::string_view bytes, std::u32string& out);

/// Appends one code point to `out` as UTF-8; a value that is no Unicode scalar
/// (a surrogate, or above U+10FFFF) is appended as U+FFFD.
void appendUtf8(char32_t codepoint, std::string& out);

/// Encodes code points as UTF-8 (for log lines), each as appendUtf8 does.
std::string encodeUtf8(std::u32string_view text);

/// Upper case of one code point: the covered Latin ranges by their own table,
/// other scripts by Unicode's simple mapping; anything else unchanged.
char32_t toUpper(char32_t codepoint);

/// Upper-cases every code point of `text` independently; same length.
std::u32string toUpper(const std::u32string& text);

} // namespace text
