#pragma once
// Upper case of the cased letters that toUpper's Latin table does not decide,
// from Unicode's simple uppercase mapping: runs of code points that share one
// offset to their capitals.

#include <cstdint>

namespace text {

/// Code points first, first + stride, ... up to last, each upper-cased by adding delta.
struct UpperCaseRun {
    uint32_t first;    ///< first small letter of the run
    uint32_t last;     ///< last small letter of the run (inclusive)
    int32_t delta;     ///< capital minus small letter, the same for the whole run
    uint32_t stride;   ///< 1: every code point from first to last; 2: every other one
};

/// The runs, ascending and disjoint: no run's span holds a code point of
/// another. Generated from the Unicode Character Database by
/// tools/gen_upper_case.py; no code point of the Latin table's ranges is in it.
extern const UpperCaseRun upperCaseRuns[];

/// Entries in upperCaseRuns.
extern const int upperCaseRunCount;

/// Unicode's simple upper case of a code point beyond the Latin table's ranges;
/// any other code point (in those ranges, uncased, unassigned) comes back unchanged.
char32_t unicodeUpperCase(char32_t codepoint);

} // namespace text
