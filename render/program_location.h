#pragma once
// Where the running program lives, to find the module installed beside it, and
// what its command line says, as UTF-8 on every system.

#include <string>
#include <vector>

namespace render {

/// Folder of the running executable, with a trailing separator; empty when unknown.
std::string programFolder();

/// The effect module next to the running executable (VJQorFX_Lettora.so or .dll).
std::string defaultModulePath();

/// The program's arguments (argv[0] first) as UTF-8. On Windows `argv` holds them in the
/// system's ANSI code page, which cannot carry a Polish or Cyrillic name: they are read
/// again from the wide command line. Elsewhere they are `argv` as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

/// Sets an environment variable of this process (before the module is loaded, so it sees it).
void setProcessEnvironment(const char* name, const std::string& value);

} // namespace render
