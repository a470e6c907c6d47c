#pragma once
// The shape of the effect's two file controls, "Names File" and "Font File":
// each has a source that, once a frame, hands the control's path to its
// follower thread when the path changed, takes what the thread made without
// waiting, and leaves the wall to the control the file stands in for ("Names",
// "Font") while the file gives nothing.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lettora {

/// One control's text with its revision (a count of accepted changes).
struct RevisedText {
    const std::string& text;   ///< the control's text
    uint64_t revision;         ///< its revision
};

/// The revision of a file control's path that an instance handed over last.
class FollowedRevision {
public:
    /// True once for each new revision of `path`.
    bool changed(const RevisedText& path)
    {
        if (path.revision == handedOver)
            return false;
        handedOver = path.revision;
        return true;
    }

private:
    uint64_t handedOver = 0;   ///< the revision handed over last
};

/// Whether the environment variable `name` is "1": an offline renderer lets a frame wait
/// for what a thread makes (FXQOR_WAIT_FOR_FONT_FILES, FXQOR_WAIT_FOR_LETTERS); a host
/// playing live never sets it. Callers read it once per process.
inline bool offlineRendererWaits(const char* name)
{
    const char* setting = std::getenv(name);
    return setting != nullptr && std::strcmp(setting, "1") == 0;
}

} // namespace lettora
