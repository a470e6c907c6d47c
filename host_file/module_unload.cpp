#include "host_file/module_unload.h"

#include "host_file/follower_thread.h"

#include <mutex>
#include <vector>

namespace hostfile {

namespace {

/// Every follower thread of the module. Never destroyed, like the threads themselves:
/// the rule may run after the module's static objects are gone.
struct Enrolled {
    std::mutex mutex;                        ///< guards threads
    std::vector<FollowerThread*> threads;    ///< in order of making
};

Enrolled& enrolled()
{
    static Enrolled* list = new Enrolled;
    return *list;
}

} // namespace

void enrolForUnload(FollowerThread& thread)
{
    Enrolled& list = enrolled();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.threads.push_back(&thread);
}

void stopEveryFollower(bool wait)
{
    Enrolled& list = enrolled();
    std::vector<FollowerThread*> threads;
    {
        std::lock_guard<std::mutex> lock(list.mutex);
        threads = list.threads;
    }
    for (FollowerThread* thread : threads)
        thread->stopForUnload(wait);
}

} // namespace hostfile
