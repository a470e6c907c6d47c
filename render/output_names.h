#pragma once
// The names lettora-render writes to: a numbered sequence's frame pattern,
// raw thumbnail data, and a folder that must already exist.

#include <string>

namespace render {

/// Whether `name` holds a frame-number pattern ("%d" or "%0Nd", N 1 to 9) in
/// `found`; false with `error` set when a '%' is malformed or repeated.
bool hasFramePattern(const std::string& name, bool& found, std::string& error);

/// True for an output name ending in ".pixels" (raw thumbnail data).
bool isThumbnailDataFileName(const std::string& path);

/// The file name of frame `frame` in a sequence pattern ("out_%04d.png" and 7 give "out_0007.png").
std::string sequenceFileName(const std::string& pattern, int frame);

/// True when the folder of `path` exists (or is the current one) and `path`
/// names a file in it; otherwise false with `error` set.
bool checkOutputFolder(const std::string& path, std::string& error);

} // namespace render
