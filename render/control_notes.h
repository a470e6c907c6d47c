#pragma once
// What each control of the effect does, in a user's words, for the README's
// control table. Names, kinds, defaults and ranges come from the module.

#include <string>

namespace render {

/// The note for the control named `name` (a colour by the name of its red
/// channel); empty when there is none.
std::string controlNote(const std::string& name);

} // namespace render
