#include "host_file/follower_thread.h"

#include "host_file/module_unload.h"

#include <algorithm>

namespace hostfile {

void FollowedPath::settle(std::shared_ptr<void> result, std::uint64_t request)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (requests.load() != request)
        return;   // a newer path waits: this outcome is not shown
    if (result != nullptr) {
        newest = std::move(result);
        fresh.store(true, std::memory_order_release);
    }
    if (settledRequests.load() != request) {
        settledRequests.store(request, std::memory_order_release);
        settled.notify_all();
    }
}

void FollowedPath::handOver(std::shared_ptr<void> result, std::uint64_t request)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (requests.load() != request || result == nullptr)
        return;
    newest = std::move(result);
    fresh.store(true, std::memory_order_release);
}

FollowerThread::FollowerThread(std::unique_ptr<FollowerWork> work, std::chrono::milliseconds period)
    : work(std::move(work)), period(period)
{
}

void FollowerThread::add(std::shared_ptr<FollowedPath> file)
{
    std::lock_guard<std::mutex> life(lifecycle);
    {
        std::lock_guard<std::mutex> lock(mutex);
        files.push_back(std::move(file));
        nudged = true;
    }
    if (!thread.joinable() && !unloaded) {
        armUnloadRule();
        thread = std::thread([this] { run(); });
    }
    wake.notify_all();
}

void FollowerThread::remove(const FollowedPath* file)
{
    std::lock_guard<std::mutex> life(lifecycle);
    {
        std::lock_guard<std::mutex> lock(mutex);
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [file](const std::shared_ptr<FollowedPath>& each) { return each.get() == file; }),
                    files.end());
        if (serving == file)
            stopServing();
        if (!files.empty() || !thread.joinable())
            return;
        stopping = true;
    }
    wake.notify_all();
    thread.join();
    std::lock_guard<std::mutex> lock(mutex);
    stopping = false;
}

void FollowerThread::changed(const FollowedPath* file)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (serving == file)
            stopServing();
        nudged = true;
    }
    wake.notify_all();
}

void FollowerThread::linkMade()
{
    std::lock_guard<std::mutex> life(lifecycle);
    ++links;
}

void FollowerThread::linkGone()
{
    std::lock_guard<std::mutex> life(lifecycle);
    --links;
}

bool FollowerThread::running()
{
    std::lock_guard<std::mutex> life(lifecycle);
    return thread.joinable();
}

bool FollowerThread::stopForUnload(bool wait)
{
    std::lock_guard<std::mutex> life(lifecycle);
    unloaded = true;
    if (thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            stopServing();
        }
        wake.notify_all();
        if (!wait) {
            thread.detach();
            return false;   // it still runs on this follower's state
        }
        thread.join();
    }
    return links == 0;
}

void FollowerThread::stopServing()
{
    if (std::atomic<bool>* stop = work->stopFlag())
        stop->store(true);
}

// A round of an unchanged set of paths allocates nothing (the round's list and each
// served path reuse their storage), so that a process counting allocations sees none
// while files are only looked at.
void FollowerThread::run()
{
    std::vector<std::shared_ptr<FollowedPath>> round;
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        nudged = false;
        round = files;
        for (const std::shared_ptr<FollowedPath>& file : round) {
            if (stopping)
                break;
            const bool changed = file->requests.load() != file->servedRequests;
            const bool stillFollowed = std::find(files.begin(), files.end(), file) != files.end();
            if (!stillFollowed || (!changed && period.count() == 0))
                continue;
            serving = file.get();
            if (std::atomic<bool>* stop = work->stopFlag())
                stop->store(false);
            lock.unlock();
            serveOne(*file);
            // What a new path's first serve set up (tables made on first use) must still be
            // there when the unload rule waits for this thread.
            if (changed)
                armUnloadRule();
            lock.lock();
            serving = nullptr;
        }
        // Paths left since the round began go with their last reference, on this thread.
        lock.unlock();
        round.clear();
        lock.lock();
        if (stopping)
            break;
        if (period.count() > 0)
            wake.wait_for(lock, period, [this] { return stopping || nudged; });
        else
            wake.wait(lock, [this] { return stopping || nudged; });
    }
    lock.unlock();
    work->finish();
}

void FollowerThread::serveOne(FollowedPath& file)
{
    std::uint64_t request = 0;
    std::shared_ptr<void> freed;   // let go of outside the lock
    std::shared_ptr<const void> detail;
    {
        std::lock_guard<std::mutex> lock(file.mutex);
        file.servedPath = file.requestedPath;
        detail = file.requestedDetail;
        request = file.requests.load();
        freed = std::move(file.retired);
    }
    freed.reset();
    file.servedDetail.swap(detail);
    detail.reset();
    const bool changed = request != file.servedRequests;
    file.servedRequests = request;
    work->serve(file, file.servedPath, request, changed);
}

FollowLink::FollowLink(FollowerThread& thread, std::shared_ptr<FollowedPath> state)
    : thread(thread), file(std::move(state))
{
    thread.linkMade();
}

FollowLink::~FollowLink()
{
    if (added)
        thread.remove(file.get());
    thread.linkGone();
}

void FollowLink::follow(const std::string& hostPath, std::shared_ptr<const void> detail)
{
    // An empty path keeps the link (serving it costs nothing), so that the frame which
    // empties it never waits for a join; the thread ends with the last instance.
    if (hostPath.empty() && !added)
        return;
    std::shared_ptr<void> dropped;   // let go of outside the lock
    {
        std::lock_guard<std::mutex> lock(file->mutex);
        if (added && file->requestedPath == hostPath)
            return;
        file->requestedPath = hostPath;
        file->requestedDetail.swap(detail);
        const std::uint64_t request = file->requests.fetch_add(1) + 1;
        dropped = std::move(file->newest);
        file->fresh.store(false, std::memory_order_relaxed);
        // Nothing followed: nothing to wait for.
        if (hostPath.empty())
            file->settledRequests.store(request, std::memory_order_release);
    }
    if (added) {
        thread.changed(file.get());
        return;
    }
    added = true;
    thread.add(file);
}

std::shared_ptr<void> FollowLink::take()
{
    if (!file->fresh.load(std::memory_order_acquire))
        return nullptr;
    std::unique_lock<std::mutex> lock(file->mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return nullptr;
    file->fresh.store(false, std::memory_order_relaxed);
    return std::move(file->newest);
}

void FollowLink::retire(std::shared_ptr<void> result)
{
    if (!added || result == nullptr)
        return;
    std::unique_lock<std::mutex> lock(file->mutex, std::try_to_lock);
    if (lock.owns_lock() && file->retired == nullptr)
        file->retired = std::move(result);
}

bool FollowLink::awaitingOutcome() const
{
    // A result is marked fresh before its request is marked settled, and stays fresh until
    // it is taken: one handed over but not taken yet still counts as awaited.
    return added && (file->settledRequests.load(std::memory_order_acquire) != file->requests.load() ||
                     file->fresh.load(std::memory_order_acquire));
}

bool FollowLink::waitUntilSettled(std::chrono::milliseconds limit)
{
    if (!added)
        return true;
    std::unique_lock<std::mutex> lock(file->mutex);
    return file->settled.wait_for(lock, limit,
                                  [this] { return file->settledRequests.load() == file->requests.load(); });
}

} // namespace hostfile
