#pragma once
// One shape for every thread of the module that follows files the host names
// (the names watcher, the face maker): one thread of each kind for the whole
// process, started when the first instance follows a path and joined when the
// last one lets go. The host's thread never waits on it: following a path only
// records it, and taking what the thread made never blocks. What happens when
// the module goes with instances still following is the unload rule
// (module_unload.h), the one place that keeps any thread of ours from
// outliving the module.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hostfile {

/// The state one instance shares with a follower thread; a kind of follower derives its
/// own per-file state from it. What the thread makes is handed over type-erased: each
/// kind's link casts it back.
struct FollowedPath {
    virtual ~FollowedPath() = default;

    /// The thread's side: hands `result` over as the outcome of `request` (null when the
    /// path gave nothing, e.g. a refused file); nothing when a newer path waits already.
    void settle(std::shared_ptr<void> result, std::uint64_t request);
    /// The same for a result on the way to the outcome (part of the work done): it is
    /// taken like any other, but `request` does not count as settled yet.
    void handOver(std::shared_ptr<void> result, std::uint64_t request);

    std::mutex mutex;                               ///< guards requestedPath, newest and retired
    std::string requestedPath;                      ///< the path the instance follows now
    std::shared_ptr<const void> requestedDetail;    ///< what a kind asks of the path besides its name, if anything
    std::atomic<std::uint64_t> requests{0};         ///< changes of requestedPath so far
    std::atomic<std::uint64_t> settledRequests{0};  ///< the last request whose outcome is known
    std::condition_variable settled;                ///< signalled when settledRequests moves
    std::shared_ptr<void> newest;                   ///< a result made and not taken yet
    std::atomic<bool> fresh{false};                 ///< newest holds a result not taken yet
    std::shared_ptr<void> retired;                  ///< a result the instance is done with, to free on the thread
    std::string servedPath;                         ///< the path of the running serve; its thread only
    std::shared_ptr<const void> servedDetail;       ///< its detail; its thread only
    std::uint64_t servedRequests = 0;               ///< the request served last; its thread only
};

/// What a follower thread does with the paths it follows; runs on that thread.
class FollowerWork {
public:
    virtual ~FollowerWork() = default;
    /// Serves one followed path as of `request`; `changed` when the path changed since it
    /// was last served. Hands what it makes over with `file.settle`.
    virtual void serve(FollowedPath& file, const std::string& path, std::uint64_t request, bool changed) = 0;
    /// The flag a long serve watches to end early, or null when serves are short. The
    /// thread lowers it before each serve and raises it when that path changes or its
    /// instance leaves.
    virtual std::atomic<bool>* stopFlag() { return nullptr; }
    /// Called on the thread as it ends, when no path is followed any more.
    virtual void finish() {}
};

/// The process's thread of one kind of follower, made on first use under the unload rule
/// (processFollower in module_unload.h), which alone may delete it: its state must
/// outlive its thread whichever way the module goes.
class FollowerThread {
public:
    /// A follower doing `work`: every followed path is served again each `period`, or
    /// with a zero period only when its path changed.
    FollowerThread(std::unique_ptr<FollowerWork> work, std::chrono::milliseconds period);
    FollowerThread(const FollowerThread&) = delete;
    FollowerThread& operator=(const FollowerThread&) = delete;

    /// Follows `file` from now on; the first one starts the thread.
    void add(std::shared_ptr<FollowedPath> file);
    /// Stops following `file` (stopping a serve of it); the last one joins the thread,
    /// which then waits at most for the serve it is running.
    void remove(const FollowedPath* file);
    /// The path of `file` changed: stops a serve of it and serves it again at once.
    void changed(const FollowedPath* file);
    /// Whether the thread is running (for tests).
    bool running();
    /// Tells the thread to end; `wait`: joins it, else leaves it to end on its own. No
    /// thread starts again afterwards. True when nothing uses this follower any more (no
    /// link, no thread), so that it may be deleted. For the unload rule only.
    bool stopForUnload(bool wait);
    /// A link was made, or went (FollowLink's own calls).
    void linkMade();
    void linkGone();

private:
    void run();
    /// Serves one file of a round, the thread's lock not held.
    void serveOne(FollowedPath& file);
    /// Raises the running serve's stop flag. Holds `mutex`.
    void stopServing();

    const std::unique_ptr<FollowerWork> work;          ///< what the thread does
    const std::chrono::milliseconds period;            ///< how often an unchanged path is served again; zero: never
    std::mutex lifecycle;                              ///< serialises starting and joining the thread
    std::mutex mutex;                                  ///< guards files, serving, stopping and nudged
    std::condition_variable wake;                      ///< wakes the thread early
    std::vector<std::shared_ptr<FollowedPath>> files;  ///< every followed path
    const FollowedPath* serving = nullptr;             ///< the path being served, or null
    std::thread thread;                                ///< the thread, when running
    bool stopping = false;                             ///< the thread is to end
    bool nudged = false;                               ///< a path changed: serve at once
    bool unloaded = false;                             ///< the unload rule ran: no thread starts again
    int links = 0;                                     ///< FollowLinks made on this follower and not gone; under lifecycle
};

/// One instance's link to a follower thread: what the instance calls, from the host's
/// thread, none of which waits for the follower (but the last link's leaving).
class FollowLink {
public:
    /// A link to `thread` through `state`, this instance's own (of the kind's type).
    FollowLink(FollowerThread& thread, std::shared_ptr<FollowedPath> state);
    /// Stops following; the last link joins the thread.
    ~FollowLink();
    FollowLink(const FollowLink&) = delete;
    FollowLink& operator=(const FollowLink&) = delete;

    /// Follows `hostPath` from now on; the same path again does nothing, and an empty one
    /// drops a result not taken yet. Touches no file. A kind whose serves need more than
    /// the path passes it as `detail`, which the thread reads as `servedDetail`.
    void follow(const std::string& hostPath, std::shared_ptr<const void> detail = nullptr);
    /// The result made since the last call, else null. A result being handed over at this
    /// moment is taken by a later call.
    std::shared_ptr<void> take();
    /// Hands a result the instance is done with to the thread, which frees it at its next
    /// serve of this path; when the thread is busy with it, it is freed here.
    void retire(std::shared_ptr<void> result);
    /// Whether a path is followed whose outcome is not known yet, or not taken yet.
    bool awaitingOutcome() const;
    /// Waits until the followed path's outcome is known, at most `limit`; true when it is.
    /// For an offline renderer, which may wait; a host's frame never calls it.
    bool waitUntilSettled(std::chrono::milliseconds limit);

private:
    FollowerThread& thread;               ///< the process's follower of this kind
    std::shared_ptr<FollowedPath> file;   ///< shared with the thread
    bool added = false;                   ///< the thread follows `file`
};

} // namespace hostfile
