// The one shape of the module's follower threads, with a work that records
// what it is asked to do: the thread lives from the first followed path to the
// last link's leaving, a changed path stops the serve running for it, a result
// of an older path is never shown, taking never waits, and the unload rule
// stops and joins every thread, deletes the followers nothing uses and starts
// no thread again.
#include "host_file/follower_thread.h"
#include "host_file/module_unload.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// Generous bounds for a loaded machine; a passing test never waits them out.
constexpr auto patience = 20s;

/// A work that hands over each path as its result and records each serve; while
/// `holding`, a serve waits until it is let go or stopped.
class Recording : public hostfile::FollowerWork {
public:
    void serve(hostfile::FollowedPath& file, const std::string& path, std::uint64_t request, bool changed) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        served.push_back(changed ? path : "again " + path);
        moved.notify_all();
        // The stop flag is raised without a word to this work: look at it often.
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (holding && !stop.load() && std::chrono::steady_clock::now() < giveUp)
            moved.wait_for(lock, 1ms);
        if (stop.load()) {
            ++stopped;
            return;
        }
        lock.unlock();
        file.settle(std::make_shared<std::string>(path), request);
    }

    std::atomic<bool>* stopFlag() override { return &stop; }

    void finish() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
    }

    /// Waits until `count` serves have begun.
    bool waitForServes(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return moved.wait_for(lock, patience, [&] { return served.size() >= count; });
    }

    void hold(bool on)
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = on;
        moved.notify_all();
    }

    std::mutex mutex;                  ///< guards everything below but `stop`
    std::condition_variable moved;     ///< a serve began, or `holding` changed
    std::vector<std::string> served;   ///< each serve's path ("again PATH" when unchanged)
    bool holding = false;              ///< serves wait until let go
    int stopped = 0;                   ///< serves that ended on the stop flag
    int finished = 0;                  ///< times the thread ended
    std::atomic<bool> stop{false};     ///< the running serve's stop flag
};

/// A thread and its work under the unload rule, as the module makes them; the slot, like
/// a kind's static, stays.
struct Follower {
    explicit Follower(std::chrono::milliseconds period = 0ms)
        : slot(*new hostfile::FollowerSlot), work(*new Recording),
          thread(*(slot.follower = new hostfile::FollowerThread(std::unique_ptr<hostfile::FollowerWork>(&work), period)))
    {
        hostfile::processFollower(slot, nullptr);
    }
    hostfile::FollowerSlot& slot;      ///< where the rule finds it
    Recording& work;                   ///< what the thread does
    hostfile::FollowerThread& thread;  ///< the thread
};

std::string resultText(const std::shared_ptr<void>& result)
{
    return result != nullptr ? *std::static_pointer_cast<std::string>(result) : "(none)";
}

TEST(FollowerThread, LivesFromTheFirstFollowedPathToTheLastLinksLeaving)
{
    Follower follower;
    {
        hostfile::FollowLink first(follower.thread, std::make_shared<hostfile::FollowedPath>());
        auto second = std::make_unique<hostfile::FollowLink>(follower.thread, std::make_shared<hostfile::FollowedPath>());
        first.follow("");
        EXPECT_FALSE(follower.thread.running()) << "an empty path starts nothing";
        EXPECT_FALSE(first.awaitingOutcome());
        first.follow("a.txt");
        EXPECT_TRUE(follower.thread.running());
        ASSERT_TRUE(first.waitUntilSettled(patience));
        EXPECT_EQ(resultText(first.take()), "a.txt");
        EXPECT_EQ(first.take(), nullptr) << "a result is handed over once";
        first.follow("a.txt");
        second->follow("b.txt");
        ASSERT_TRUE(second->waitUntilSettled(patience));
        EXPECT_EQ(resultText(second->take()), "b.txt");
        second.reset();
        EXPECT_TRUE(follower.thread.running()) << "one link still follows its path";
        std::lock_guard<std::mutex> lock(follower.work.mutex);
        EXPECT_EQ(follower.work.served, (std::vector<std::string>{"a.txt", "b.txt"}))
            << "with no period, only a changed path is served";
    }
    EXPECT_FALSE(follower.thread.running()) << "the last link joined the thread";
    EXPECT_EQ(follower.work.finished, 1);
}

TEST(FollowerThread, AChangedPathStopsTheServeRunningForItAndOnlyTheNewOneIsShown)
{
    Follower follower;
    hostfile::FollowLink link(follower.thread, std::make_shared<hostfile::FollowedPath>());
    follower.work.hold(true);
    link.follow("slow.ttf");
    ASSERT_TRUE(follower.work.waitForServes(1));
    EXPECT_TRUE(link.awaitingOutcome());
    link.follow("fast.ttf");
    ASSERT_TRUE(follower.work.waitForServes(2));
    follower.work.hold(false);
    ASSERT_TRUE(link.waitUntilSettled(patience));
    EXPECT_EQ(resultText(link.take()), "fast.ttf");
    EXPECT_FALSE(link.awaitingOutcome());
    std::lock_guard<std::mutex> lock(follower.work.mutex);
    EXPECT_EQ(follower.work.stopped, 1);
}

TEST(FollowerThread, AnOutcomeOfAnOlderPathIsNeverHandedOver)
{
    hostfile::FollowedPath file;
    file.requests = 2;
    file.settle(std::make_shared<std::string>("old"), 1);
    EXPECT_FALSE(file.fresh.load());
    EXPECT_EQ(file.settledRequests.load(), 0u);
    file.settle(nullptr, 2);
    EXPECT_FALSE(file.fresh.load()) << "a path that gave nothing settles without a result";
    EXPECT_EQ(file.settledRequests.load(), 2u);
}

TEST(FollowerThread, TakingNeverWaitsForTheThread)
{
    Follower follower;
    auto state = std::make_shared<hostfile::FollowedPath>();
    hostfile::FollowLink link(follower.thread, state);
    link.follow("a.txt");
    ASSERT_TRUE(link.waitUntilSettled(patience));
    // Another thread holds the file's lock, as the follower does while it hands over.
    std::mutex gate;
    std::unique_lock<std::mutex> closed(gate);
    std::thread holder([&] {
        std::lock_guard<std::mutex> lock(state->mutex);
        std::lock_guard<std::mutex> wait(gate);
    });
    while (state->mutex.try_lock()) {
        state->mutex.unlock();
        std::this_thread::yield();
    }
    EXPECT_EQ(link.take(), nullptr);
    EXPECT_TRUE(link.awaitingOutcome()) << "a result not taken yet is still awaited";
    link.retire(std::make_shared<std::string>("freed here"));
    closed.unlock();
    holder.join();
    EXPECT_EQ(resultText(link.take()), "a.txt");
    EXPECT_FALSE(link.awaitingOutcome());
}

TEST(FollowerThread, WithAPeriodEveryPathIsServedAgain)
{
    Follower follower(10ms);
    hostfile::FollowLink link(follower.thread, std::make_shared<hostfile::FollowedPath>());
    link.follow("names.txt");
    ASSERT_TRUE(follower.work.waitForServes(3));
    std::lock_guard<std::mutex> lock(follower.work.mutex);
    EXPECT_EQ(follower.work.served[0], "names.txt");
    EXPECT_EQ(follower.work.served[1], "again names.txt");
}

TEST(FollowerThread, TheUnloadRuleStopsAndJoinsEveryThreadAndStartsNoneAgain)
{
    Follower follower;
    Follower unused;
    hostfile::FollowLink link(follower.thread, std::make_shared<hostfile::FollowedPath>());
    follower.work.hold(true);
    link.follow("being made.ttf");
    ASSERT_TRUE(follower.work.waitForServes(1));
    hostfile::stopEveryFollower(true);
    EXPECT_EQ(unused.slot.follower, nullptr) << "a follower nothing uses goes with the module";
    EXPECT_EQ(follower.slot.follower, &follower.thread) << "one an instance still links to stays";
    EXPECT_FALSE(follower.thread.running());
    {
        std::lock_guard<std::mutex> lock(follower.work.mutex);
        EXPECT_EQ(follower.work.stopped, 1) << "the serve running was stopped";
        EXPECT_EQ(follower.work.finished, 1);
    }
    hostfile::FollowLink late(follower.thread, std::make_shared<hostfile::FollowedPath>());
    late.follow("late.txt");
    EXPECT_FALSE(follower.thread.running()) << "no thread starts after the unload rule ran";
}

} // namespace
