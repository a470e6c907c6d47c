#include "host_file/module_unload.h"

#include "host_file/follower_thread.h"

#include <mutex>
#include <new>
#include <type_traits>

namespace hostfile {

namespace {

/// Every slot under the rule.
struct UnderTheRule {
    std::mutex mutex;               ///< guards the list and the slots' followers
    FollowerSlot* first = nullptr;  ///< the slots, last enrolled first
};

static_assert(std::is_trivially_destructible<FollowerSlot>::value, "a slot must outlive every static");

/// The list, made in the module's own memory and never destroyed: the rule may run after
/// the module's static objects are gone (and a mutex's end is a call into the threads
/// library, which a process that is ending must not make); it goes with the module.
alignas(UnderTheRule) unsigned char ruleMemory[sizeof(UnderTheRule)];

UnderTheRule& underTheRule()
{
    static UnderTheRule* rule = new (ruleMemory) UnderTheRule;
    return *rule;
}

} // namespace

FollowerThread& processFollower(FollowerSlot& slot, FollowerThread* (*make)())
{
    UnderTheRule& rule = underTheRule();
    std::lock_guard<std::mutex> lock(rule.mutex);
    if (slot.follower == nullptr) {
        slot.follower = make();
        armUnloadRule();
    }
    if (!slot.enrolled) {
        slot.enrolled = true;
        slot.next = rule.first;
        rule.first = &slot;
    }
    return *slot.follower;
}

void stopEveryFollower(bool wait)
{
    UnderTheRule& rule = underTheRule();
    std::lock_guard<std::mutex> lock(rule.mutex);
    for (FollowerSlot* slot = rule.first; slot != nullptr; slot = slot->next) {
        if (slot->follower != nullptr && slot->follower->stopForUnload(wait)) {
            delete slot->follower;
            slot->follower = nullptr;
        }
    }
}

} // namespace hostfile
