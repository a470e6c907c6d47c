// A names file's decoding and splitting on arbitrary bytes. Checked besides
// the sanitizers: no name is empty, holds a line feed, or starts or ends with
// a space or a carriage return; no name is longer than the cap; and the same
// valid UTF-8 text with CR LF line ends gives the same names as with LF.
#include "fuzz_check.h"
#include "host_file/host_path.h"
#include "names_file/names_file_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzzcheck::require;

void checkNames(const std::vector<std::u32string>& names)
{
    for (const std::u32string& name : names) {
        require(!name.empty(), "an empty name");
        require(name.size() <= namesfile::longestName, "a name longer than the cap");
        require(name.find(U'\n') == std::u32string::npos, "a line feed inside a name");
        require(name.front() != U' ' && name.back() != U' ', "a name with spaces around it");
        require(name.front() != U'\r' && name.back() != U'\r', "a name with a carriage return at an end");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > namesfile::largestFileBytes)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::u32string> names = namesfile::namesOfFile(bytes);
    checkNames(names);

    // Valid UTF-8 only: LF becomes CR LF, the names must not change. (A sequence cut short
    // at a line's end stops that line's decoding, as in the "Names" text, so there a CR
    // after it may keep a letter that LF alone would not.)
    if (namesfile::detectEncoding(bytes) == namesfile::TextEncoding::Utf8 && hostfile::isValidUtf8(bytes)) {
        std::string crlf;
        for (char c : bytes) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        require(namesfile::namesOfFile(crlf) == names, "CR LF line ends gave other names than LF");
    }
    return 0;
}
