#pragma once
// The process's names-file watcher: one thread, started when the first instance
// follows a file and joined when the last such instance goes, that checks every
// followed file about once a second (at once after a new path) and hands each
// instance the newest complete list. The host's thread never waits on the disk:
// following a path only records it, and taking a list never blocks.

#include "names_file/names_file_follower.h"

#include <chrono>
#include <memory>
#include <string>

namespace namesfile {

struct WatchedFile;

/// How often an unchanged file is looked at again.
constexpr std::chrono::milliseconds checkInterval{1000};

/// One instance's link to the watcher.
class NamesFileSource {
public:
    NamesFileSource() = default;
    /// Stops following; when this was the last followed file, joins the watcher's thread,
    /// which then waits at most for the one check it may be running.
    ~NamesFileSource();
    NamesFileSource(const NamesFileSource&) = delete;
    NamesFileSource& operator=(const NamesFileSource&) = delete;

    /// Follows the file at `hostPath` (the host's string) from now on; an empty path stops
    /// and drops any list not taken yet. Touches no file and never waits for the watcher.
    void follow(const std::string& hostPath);
    /// The newest complete list when one arrived since the last call, else null. Never
    /// waits: a list being handed over at this moment is taken by a later call.
    std::shared_ptr<NamesList> takeNewList();
    /// Hands over a list the caller no longer needs, for the watcher's thread to free at its
    /// next check, so that freeing a long list never costs a frame. Never waits: when the
    /// thread is busy with the file or has not freed the previous one, it is freed here.
    void retire(std::shared_ptr<NamesList> list);
    /// Whether the watcher's thread is running in this process (for tests).
    static bool watcherRunning();

private:
    /// Lets go of the watcher: this file is no longer checked; the last one joins the thread.
    void release();

    std::shared_ptr<WatchedFile> watched;   ///< shared with the watcher's thread; null until a path is followed
};

} // namespace namesfile
