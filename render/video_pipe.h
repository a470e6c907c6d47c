#pragma once
// Writing frames into an MP4 through ffmpeg, found at run time: raw RGBA
// frames go down a pipe to an ffmpeg process that encodes them.

#include "host/image.h"

#include <cstdio>
#include <string>

namespace render {

/// Path of the ffmpeg program on PATH, empty when there is none.
std::string findFfmpeg();

/// True when `path` names an MP4 file (ends in ".mp4", any case).
bool isVideoFileName(const std::string& path);

/// An ffmpeg process reading raw frames from a pipe; a file pointer of null means not open.
class VideoPipe {
public:
    VideoPipe() = default;
    ~VideoPipe();
    VideoPipe(const VideoPipe&) = delete;
    VideoPipe& operator=(const VideoPipe&) = delete;

    /// Starts `ffmpeg` writing `outputPath` from frames of the given size and rate.
    bool open(const std::string& ffmpeg, const std::string& outputPath, int width, int height,
              double framesPerSecond, std::string& error);
    /// Sends one frame (top row first, the size given to open).
    bool write(const host::Image& frame, std::string& error);
    /// Ends the stream and waits for ffmpeg; false when it failed.
    bool close(std::string& error);

private:
    std::FILE* pipe = nullptr;   ///< ffmpeg's standard input
    std::string target;          ///< the MP4 to write
    std::string partialPath;     ///< where ffmpeg writes until it has finished
};

/// The ffmpeg command line (without the program) that turns raw RGBA frames
/// on standard input into an H.264 MP4 playable everywhere.
std::string ffmpegArguments(const std::string& outputPath, int width, int height, double framesPerSecond);

} // namespace render
