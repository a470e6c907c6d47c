#include "host_file/module_unload.h"

#include "host_file/follower_thread.h"

#include <mutex>
#include <type_traits>

namespace hostfile {

namespace {

/// Every slot under the rule. Nothing here has a destructor: the rule may run after the
/// module's static objects are gone, and the module's memory goes with the module.
struct UnderTheRule {
    std::mutex mutex;               ///< guards the list and the slots' followers
    FollowerSlot* first = nullptr;  ///< the slots, last enrolled first
};

UnderTheRule underTheRule;

static_assert(std::is_trivially_destructible<UnderTheRule>::value, "the rule's list must outlive every static");
static_assert(std::is_trivially_destructible<FollowerSlot>::value, "a slot must outlive every static");

} // namespace

FollowerThread& processFollower(FollowerSlot& slot, FollowerThread* (*make)())
{
    std::lock_guard<std::mutex> lock(underTheRule.mutex);
    if (slot.follower == nullptr) {
        slot.follower = make();
        armUnloadRule();
    }
    if (!slot.enrolled) {
        slot.enrolled = true;
        slot.next = underTheRule.first;
        underTheRule.first = &slot;
    }
    return *slot.follower;
}

void stopEveryFollower(bool wait)
{
    std::lock_guard<std::mutex> lock(underTheRule.mutex);
    for (FollowerSlot* slot = underTheRule.first; slot != nullptr; slot = slot->next) {
        if (slot->follower != nullptr && slot->follower->stopForUnload(wait)) {
            delete slot->follower;
            slot->follower = nullptr;
        }
    }
}

} // namespace hostfile
