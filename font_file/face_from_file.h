#pragma once
// Makes one face from the font file at a host's path, start to end, on the
// calling thread: looks at the path (regular files within the outline
// reader's cap, facegen::maxFontBytes, only), reads it, makes the atlas and
// tables, and prepares the glyph cells. The process's face maker runs this on
// its own thread; tests and fuzzers call it directly.

#include "font_file/file_face.h"
#include "host_file/regular_file.h"

#include <cstddef>
#include <memory>
#include <string>

namespace fontfile {

/// How making a face ended.
enum class FaceFileResult {
    made,      ///< `face` is the finished face
    stopped,   ///< the stop flag was seen; nothing was made
    refused,   ///< the file cannot give a face; `problem` says why
};

/// What makeFaceFromFile found.
struct FaceFileOutcome {
    FaceFileResult result = FaceFileResult::refused;   ///< how it ended
    std::shared_ptr<FileFace> face;                    ///< the face when made, else null
    hostfile::FileStamp stamp;                         ///< the version of the file read (or looked at)
    std::string problem;                               ///< why it was refused, for the log line
    double seconds = 0;                                ///< processor-independent time spent, for the log line
};

/// Makes the face of the font at `hostPath` (the first face of a collection).
FaceFileOutcome makeFaceFromFile(const std::string& hostPath, facegen::FaceBuildProgress& progress);

/// Makes the face of a font file already in memory; `path` only names it.
FaceFileOutcome makeFaceFromBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                                  facegen::FaceBuildProgress& progress);

/// The log line for a refused file (the path's control characters shown as "?").
std::string refusedLine(const std::string& hostPath, const std::string& problem);

/// The log line for a face made and shown.
std::string madeLine(const FileFace& face, double seconds);

} // namespace fontfile
