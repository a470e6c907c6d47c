#pragma once
// Where the running program lives, to find the module installed beside it.

#include <string>

namespace render {

/// Folder of the running executable, with a trailing separator; empty when unknown.
std::string programFolder();

/// The effect module next to the running executable (VJQorFX_Lettora.so or .dll).
std::string defaultModulePath();

/// Sets an environment variable of this process (before the module is loaded, so it sees it).
void setProcessEnvironment(const char* name, const std::string& value);

} // namespace render
