#include "names_file/names_file_watcher.h"

#include "gl/diagnostics.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace namesfile {

/// One followed file, shared by its instance and the watcher's thread.
struct WatchedFile {
    std::mutex mutex;                              ///< guards requestedPath and newest
    std::string requestedPath;                     ///< the path the instance follows now
    uint64_t requests = 0;                         ///< changes of requestedPath so far
    std::shared_ptr<NamesList> newest;             ///< a list read and not taken yet
    std::shared_ptr<NamesList> retired;            ///< a list the instance is done with, to free
    std::atomic<bool> fresh{false};                ///< newest holds a list not taken yet
    NamesFileFollower follower;                    ///< the watcher's state of the file; its thread only
    std::string checkedPath;                       ///< the path of the running check; its thread only
    uint64_t checkedRequests = 0;                  ///< requests seen by the last check; its thread only
};

namespace {

/// The one watcher of the process.
class Watcher {
public:
    ~Watcher()
    {
        // Reached only when a host unloads the module with an instance still alive; the
        // thread is then told to stop and left, since joining here could hold the loader.
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            wake.notify_all();
            thread.detach();
        }
    }

    void add(const std::shared_ptr<WatchedFile>& file)
    {
        std::lock_guard<std::mutex> life(lifecycle);
        {
            std::lock_guard<std::mutex> lock(mutex);
            files.push_back(file);
            nudged = true;
        }
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
        wake.notify_all();
    }

    void remove(const WatchedFile* file)
    {
        std::lock_guard<std::mutex> life(lifecycle);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            files.erase(std::remove_if(files.begin(), files.end(),
                                       [file](const std::shared_ptr<WatchedFile>& each) { return each.get() == file; }),
                        files.end());
            last = files.empty();
            stopping = last;
        }
        if (!last || !thread.joinable())
            return;
        wake.notify_all();
        thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

    void nudge()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            nudged = true;
        }
        wake.notify_all();
    }

    bool running()
    {
        std::lock_guard<std::mutex> life(lifecycle);
        return thread.joinable();
    }

private:
    void run()
    {
        std::vector<std::shared_ptr<WatchedFile>> round;
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            nudged = false;
            round = files;
            lock.unlock();
            for (const std::shared_ptr<WatchedFile>& file : round)
                checkOne(*file);
            lock.lock();
            wake.wait_for(lock, checkInterval, [this] { return stopping || nudged; });
        }
    }

    // A check of an unchanged file allocates nothing (its path and the round's list reuse
    // their storage), so that a process counting allocations sees none in steady state.
    static void checkOne(WatchedFile& file)
    {
        std::string& path = file.checkedPath;
        bool newRequest = false;
        std::shared_ptr<NamesList> freed;   // let go of outside the lock, on this thread
        {
            std::lock_guard<std::mutex> lock(file.mutex);
            path = file.requestedPath;
            newRequest = file.requests != file.checkedRequests;
            file.checkedRequests = file.requests;
            freed = std::move(file.retired);
        }
        freed.reset();
        // A path left and taken again between two checks (its list dropped meanwhile) is
        // read again, even when the file did not change.
        if (newRequest)
            file.follower.restart();
        CheckOutcome outcome = file.follower.check(path);
        if (!outcome.logLine.empty())
            gl::reportDiagnostic(outcome.logLine + "\n");
        if (outcome.list == nullptr)
            return;
        std::lock_guard<std::mutex> lock(file.mutex);
        // A list of a path the instance has left meanwhile is not shown.
        if (file.requestedPath != path)
            return;
        file.newest = std::move(outcome.list);
        file.fresh.store(true, std::memory_order_release);
    }

    std::mutex lifecycle;                              ///< serialises starting and joining the thread
    std::mutex mutex;                                  ///< guards files, stopping and nudged
    std::condition_variable wake;                      ///< wakes the thread early
    std::vector<std::shared_ptr<WatchedFile>> files;   ///< every followed file
    std::thread thread;                                ///< the watcher's thread, when running
    bool stopping = false;                             ///< the thread is to end
    bool nudged = false;                               ///< a path changed: check at once
};

Watcher& watcher()
{
    static Watcher instance;
    return instance;
}

} // namespace

NamesFileSource::~NamesFileSource()
{
    release();
}

void NamesFileSource::release()
{
    if (watched == nullptr)
        return;
    watcher().remove(watched.get());
    watched.reset();
}

void NamesFileSource::follow(const std::string& hostPath)
{
    // An empty path keeps the link (checking it costs nothing), so that the frame which
    // empties it never waits for the thread; the thread ends with the last instance.
    if (hostPath.empty() && watched == nullptr)
        return;
    if (hostPath.empty()) {
        std::lock_guard<std::mutex> lock(watched->mutex);
        if (!watched->requestedPath.empty())
            ++watched->requests;
        watched->requestedPath.clear();
        watched->newest.reset();
        watched->fresh.store(false, std::memory_order_relaxed);
        return;
    }
    const bool added = watched == nullptr;
    if (added)
        watched = std::make_shared<WatchedFile>();
    {
        std::lock_guard<std::mutex> lock(watched->mutex);
        if (!added && watched->requestedPath == hostPath)
            return;
        watched->requestedPath = hostPath;
        ++watched->requests;
    }
    if (added)
        watcher().add(watched);
    else
        watcher().nudge();
}

std::shared_ptr<NamesList> NamesFileSource::takeNewList()
{
    if (watched == nullptr || !watched->fresh.load(std::memory_order_acquire))
        return nullptr;
    std::unique_lock<std::mutex> lock(watched->mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return nullptr;
    watched->fresh.store(false, std::memory_order_relaxed);
    return std::move(watched->newest);
}

void NamesFileSource::retire(std::shared_ptr<NamesList> list)
{
    if (watched == nullptr || list == nullptr)
        return;
    std::unique_lock<std::mutex> lock(watched->mutex, std::try_to_lock);
    if (lock.owns_lock() && watched->retired == nullptr)
        watched->retired = std::move(list);
}

bool NamesFileSource::watcherRunning()
{
    return watcher().running();
}

} // namespace namesfile
