#pragma once
// One face made from DejaVu Sans for every test that only reads it: making a
// face takes a while.

#include "facegen/facegen.h"

#include <vector>

namespace facegen_test {

/// The bytes of DejaVu Sans.
const std::vector<unsigned char>& dejaVuBytes();

/// The face of DejaVu Sans at the default atlas scale, made on first use.
const facegen::GeneratedFace& dejaVuFace();

} // namespace facegen_test
