#pragma once
// The process's face maker: a follower thread (host_file/follower_thread.h)
// that makes each followed font file's face and hands it to the instance. An
// instance that goes (or follows another path) stops the face being made for
// it before the next glyph.

#include "font_file/file_face.h"
#include "host_file/follower_thread.h"

#include <chrono>
#include <memory>
#include <string>

namespace fontfile {

/// One instance's link to the face maker.
class FontFileSource {
public:
    FontFileSource();
    /// Stops following; when this was the last instance, stops the maker's thread and
    /// joins it, which then waits at most for the glyph it may be making.
    ~FontFileSource() = default;
    FontFileSource(const FontFileSource&) = delete;
    FontFileSource& operator=(const FontFileSource&) = delete;

    /// Follows the font file at `hostPath` (the host's string) from now on: its face is
    /// made unless another instance's face of the same file version can be shared. The
    /// same path again does nothing; an empty path drops any face not taken yet. Touches
    /// no file and never waits for the maker.
    void follow(const std::string& hostPath) { link.follow(hostPath); }
    /// The face of the followed path when it was finished since the last call, else null.
    /// Never waits: a face being handed over at this moment is taken by a later call.
    std::shared_ptr<const FileFace> takeNewFace() { return std::static_pointer_cast<const FileFace>(link.take()); }
    /// Waits until the followed path's face is made or refused, at most `limit`; true when
    /// it settled. For an offline renderer, which may wait; a host's frame never calls it.
    bool waitUntilSettled(std::chrono::milliseconds limit) { return link.waitUntilSettled(limit); }
    /// Whether the maker's thread is running in this process (for tests).
    static bool makerRunning();

private:
    hostfile::FollowLink link;   ///< this instance's file, shared with the maker's thread
};

} // namespace fontfile
