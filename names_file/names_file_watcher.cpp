#include "names_file/names_file_watcher.h"

#include "gl/diagnostics.h"
#include "host_file/module_unload.h"

namespace namesfile {

namespace {

/// One followed file, as the watcher's thread knows it.
struct WatchedFile : hostfile::FollowedPath {
    NamesFileFollower follower;   ///< what was read of the file so far; the thread's only
};

/// Checks each followed file in turn and hands over each list read in full.
class Checking : public hostfile::FollowerWork {
public:
    // A check of an unchanged file allocates nothing.
    void serve(hostfile::FollowedPath& file, const std::string& path, std::uint64_t request, bool changed) override
    {
        NamesFileFollower& follower = static_cast<WatchedFile&>(file).follower;
        // A path left and taken again between two checks (its list dropped meanwhile) is
        // read again, even when the file did not change.
        if (changed)
            follower.restart();
        CheckOutcome outcome = follower.check(path);
        if (!outcome.logLine.empty())
            gl::reportDiagnostic(outcome.logLine + "\n");
        file.settle(std::move(outcome.list), request);
    }
};

/// Where the process keeps its watcher, which the unload rule alone may delete.
hostfile::FollowerSlot watcherSlot;

hostfile::FollowerThread& watcher()
{
    return hostfile::processFollower(watcherSlot, [] {
        return new hostfile::FollowerThread(std::make_unique<Checking>(), checkInterval);
    });
}

} // namespace

NamesFileSource::NamesFileSource() : link(watcher(), std::make_shared<WatchedFile>())
{
}

bool NamesFileSource::watcherRunning()
{
    return watcher().running();
}

} // namespace namesfile
