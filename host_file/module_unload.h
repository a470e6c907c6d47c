#pragma once
// The rule that no thread of the module outlives it. A follower thread ends
// when the last instance that follows a file leaves; this is what happens when
// the module goes while instances still follow files, because the host
// unloads it or ends the process without removing them:
//
// - The process ends (Windows: the loader's detach with the process
//   terminating). Windows has already ended every other thread, ours perhaps
//   inside a lock: the module touches no lock, condition variable or thread.
// - Windows unloads the module (FreeLibrary). Each thread is told to stop and
//   left to end: joining under the loader's lock would wait for a thread whose
//   end needs that lock.
// - Linux ends the process (exit) or unloads the module (dlclose). Each thread
//   is told to stop and joined, at most for the serve it is running, before the
//   static objects it may use are destroyed.
//
// A follower that no instance uses any more, and whose thread has ended, is
// deleted then, so that a host loading and unloading the module keeps nothing
// of it; one still linked to an instance is kept (and starts no thread again).

namespace hostfile {

class FollowerThread;

/// Where a kind of follower keeps the process's one: a static of the kind's own, with
/// nothing to destroy.
struct FollowerSlot {
    FollowerThread* follower = nullptr;   ///< the follower, null before first use or once the rule deleted it
    FollowerSlot* next = nullptr;         ///< the next slot under the rule
    bool enrolled = false;                ///< the slot is under the rule
};

/// The process's follower kept in `slot`: made by `make` on first use and put under the
/// rule, which may delete it and empty the slot.
FollowerThread& processFollower(FollowerSlot& slot, FollowerThread* (*make)());

/// Makes sure the rule runs before the static objects made so far are destroyed at the
/// process's end or the module's unload (statics go in the reverse order of their making):
/// called when a follower is made, when a thread starts and after a new path's first
/// serve, which may have made tables on first use. Nothing to do on Windows, where the
/// loader's detach runs it.
void armUnloadRule();

/// Applies the rule to every follower: tells each thread to stop, then joins it (`wait`)
/// or leaves it to end on its own, and deletes each follower nothing uses any more.
void stopEveryFollower(bool wait);

} // namespace hostfile
