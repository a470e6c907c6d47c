#include "host_file/module_unload.h"

#include <cstdlib>

namespace hostfile {

namespace {

void stopAndJoinEveryFollower()
{
    stopEveryFollower(true);
}

} // namespace

// atexit from a shared library ties the function to it: it runs at dlclose as well
// as at exit, and the latest registration runs first. Each arming costs one entry
// in the C library's list (a thread start or a new path, both paced by people).
void armUnloadRule()
{
    std::atexit(stopAndJoinEveryFollower);
}

} // namespace hostfile
