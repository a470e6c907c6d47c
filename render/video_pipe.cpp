/*
 * Feeds raw frames to an ffmpeg child process and moves the finished clip into place. open records
 * both paths and starts the command, write pushes one frame's bytes, and close waits for the exit
 * status, then renames or removes the partial file. `pipe` carries the state between them: it is
 * null before open and after close, and the destructor reads it to tell whether an unfinished run
 * must be discarded.
 */
#include "render/video_pipe.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#else
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace render {

namespace {

/// One argument quoted for the shell popen runs.
std::string quoted(const std::string& text)
{
#if defined(_WIN32)
    return "\"" + text + "\"";
#else
    // The shell expands nothing between single quotes, so only the quote itself needs care: the
    // string is closed, an escaped quote added and the string reopened. it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
#endif
}

bool isExecutable(const std::filesystem::path& path)
{
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
        return false;
#if defined(_WIN32)
    return true;
#else
    return access(path.c_str(), X_OK) == 0;
#endif
}

} // namespace

std::string findFfmpeg()
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
#if defined(_WIN32)
    const char separator = ';';
    const char* program = "ffmpeg.exe";
#else
    const char separator = ':';
    const char* program = "ffmpeg";
#endif
    std::string folders = path;
    size_t start = 0;
    // For "/a:/b" `start` goes 0, 3, 6 and the loop ends past the size of 5. Empty entries are
    // skipped below.
    while (start <= folders.size()) {
        size_t end = folders.find(separator, start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            if (isExecutable(candidate))
                return candidate.string();
        }
        start = end + 1;
    }
    return {};
}

bool isVideoFileName(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".mp4";
}

std::string ffmpegArguments(const std::string& outputPath, int width, int height, double framesPerSecond)
{
    // Ten significant digits keep fractional rates close: 30000/1001 is written as 29.97002997,
    // and 30 as plain 30.
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.10g", framesPerSecond);
    // yuv420p plays in every player but needs even sizes: pad odd ones by a pixel.
    return "-hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt rgba -s " + std::to_string(width) + "x" +
           std::to_string(height) + " -r " + rate + " -i - -vf " + quoted("pad=ceil(iw/2)*2:ceil(ih/2)*2") +
           " -pix_fmt yuv420p -crf 18 -movflags +faststart -f mp4 " + quoted(outputPath);
}

VideoPipe::~VideoPipe()
{
    // A pipe still open here means close was not called, so the partial clip is dropped. pclose
    // comes first because it waits for the process that is writing that file.
    if (pipe == nullptr)
        return;
    pclose(pipe);
    std::error_code ignored;
    std::filesystem::remove(partialPath, ignored);
}

bool VideoPipe::open(const std::string& ffmpeg, const std::string& outputPath, int width, int height,
                     double framesPerSecond, std::string& error)
{
#if !defined(_WIN32)
    // A dying ffmpeg must turn into a write error here, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // ffmpeg writes beside the target and the file is renamed into place at
    // the end, so a failed run leaves no half-written clip behind.
    target = outputPath;
    partialPath = outputPath + ".part";
    const std::string command = quoted(ffmpeg) + " " + ffmpegArguments(partialPath, width, height, framesPerSecond);
#if defined(_WIN32)
    pipe = popen(command.c_str(), "wb");
#else
    pipe = popen(command.c_str(), "w");
#endif
    if (pipe == nullptr) {
        error = "cannot start " + ffmpeg;
        return false;
    }
    return true;
}

bool VideoPipe::write(const host::Image& frame, std::string& error)
{
    if (pipe == nullptr) {
        error = "no ffmpeg process to write to";
        return false;
    }
    // The stream is buffered, so a process that has ended may be noticed only some frames later,
    // or by its exit status in close.
    if (std::fwrite(frame.rgba.data(), 1, frame.rgba.size(), pipe) != frame.rgba.size()) {
        error = "ffmpeg stopped reading frames for " + target;
        return false;
    }
    return true;
}

bool VideoPipe::close(std::string& error)
{
    if (pipe == nullptr)
        return true;
    const int status = pclose(pipe);
    // Cleared at once because pclose has ended the stream: the destructor must not close it again,
    // and a second close returns true.
    pipe = nullptr;
#if defined(_WIN32)
    const bool ok = status == 0;
#else
    // pclose returns a wait status here, not a plain exit code. A process killed by a signal fails
    // WIFEXITED, and -1 means no status could be had.
    const bool ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
    std::error_code code;
    if (ok)
        std::filesystem::rename(partialPath, target, code);
    // A failed rename counts as a failed clip as well, even when ffmpeg itself exited with 0.
    if (!ok || code) {
        std::filesystem::remove(partialPath, code);
        error = "ffmpeg failed to write " + target;
        return false;
    }
    return true;
}

} // namespace render
