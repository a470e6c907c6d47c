#pragma once
// The process's names-file watcher: a follower thread (host_file/follower_thread.h)
// that checks every followed file about once a second (at once after a new path)
// and hands each instance the newest complete list.

#include "host_file/follower_thread.h"
#include "names_file/names_file_follower.h"

#include <chrono>
#include <memory>
#include <string>

namespace namesfile {

/// How often an unchanged file is looked at again.
constexpr std::chrono::milliseconds checkInterval{1000};

/// One instance's link to the watcher.
class NamesFileSource {
public:
    NamesFileSource();
    /// Stops following; when this was the last followed file, joins the watcher's thread,
    /// which then waits at most for the one check it may be running.
    ~NamesFileSource() = default;
    NamesFileSource(const NamesFileSource&) = delete;
    NamesFileSource& operator=(const NamesFileSource&) = delete;

    /// Follows the file at `hostPath` (the host's string) from now on; an empty path stops
    /// and drops any list not taken yet. Touches no file and never waits for the watcher.
    void follow(const std::string& hostPath) { link.follow(hostPath); }
    /// The newest complete list when one arrived since the last call, else null. Never
    /// waits: a list being handed over at this moment is taken by a later call.
    std::shared_ptr<NamesList> takeNewList() { return std::static_pointer_cast<NamesList>(link.take()); }
    /// Whether a file is followed that has not been checked yet since its path was set, or
    /// whose list has not been taken yet. Never waits.
    bool awaitingFirstCheck() const { return link.awaitingOutcome(); }
    /// Hands over a list the caller no longer needs, for the watcher's thread to free at its
    /// next check, so that freeing a long list never costs a frame. Never waits: when the
    /// thread is busy with the file or has not freed the previous one, it is freed here.
    void retire(std::shared_ptr<NamesList> list) { link.retire(std::move(list)); }
    /// Whether the watcher's thread is running in this process (for tests).
    static bool watcherRunning();

private:
    hostfile::FollowLink link;   ///< this instance's file, shared with the watcher's thread
};

} // namespace namesfile
