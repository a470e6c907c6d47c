#pragma once
// What a names file holds: one name per line, in UTF-8 (with or without a
// byte-order mark) or UTF-16 with a byte-order mark in either byte order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace namesfile {

/// Largest file read, in bytes; a larger one is refused whole.
constexpr std::size_t largestFileBytes = 1024 * 1024;
/// Longest name kept, in code points; a longer line is cut there, so that one
/// runaway line cannot make every frame lay out a megabyte of letters.
constexpr std::size_t longestName = 256;

/// Encodings a names file may come in.
enum class TextEncoding {
    Utf8,      ///< UTF-8, with or without a byte-order mark
    Utf16Le,   ///< UTF-16 little-endian, marked FF FE
    Utf16Be,   ///< UTF-16 big-endian, marked FE FF
};

/// The encoding the file's first bytes announce; UTF-8 when they announce none.
TextEncoding detectEncoding(std::string_view bytes);

/// The file's text as UTF-8: UTF-8 passes unchanged, UTF-16 is converted (its mark
/// dropped, an unpaired surrogate or a trailing odd byte skipped).
std::string textAsUtf8(std::string_view bytes);

/// The names of a file's bytes, in order: lines end at LF or CR LF, white space at
/// both ends of a line is trimmed, empty lines are skipped, every other character
/// (a "|" or a comma too) belongs to the name. Invalid UTF-8 is decoded as the
/// "Names" text decodes it. Names are cut at longestName code points.
std::vector<std::u32string> namesOfFile(std::string_view bytes);

} // namespace namesfile
