#include "host_file/module_unload.h"

#include <windows.h>

namespace hostfile {

void armUnloadRule()
{
}

} // namespace hostfile

// The module's own loader entry: the C runtime calls it before it destroys the
// module's static objects, with `reserved` non-null when the process is ending.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr)
        return TRUE;
    hostfile::stopEveryFollower(false);
    return TRUE;
}
