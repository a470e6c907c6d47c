#pragma once
// Turns the operator's "Names" text into the list of names to show.

#include <string>
#include <vector>

namespace lettora {

/// Splits decoded text into names: at "|" when the text has one (spaces inside
/// a name then stay), else at tabs, line breaks, spaces and commas; names are
/// trimmed of spaces and empty ones dropped. An empty result becomes "Qor".
void splitNames(const std::u32string& text, std::vector<std::u32string>& names);

} // namespace lettora
