/*
 * Fills the process-wide GL function pointers by name. Each name is asked of the current context
 * first and of the system library second, and a null result counts as missing. loadGlFunctions
 * remembers success for the whole process and reports a failure as one diagnostic line.
 */
#include "gl/gl_loader.h"

#include "gl/diagnostics.h"
#include "gl/gl_api.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace gl {

namespace {

// Some drivers answer small integers or all ones instead of null for names they lack.
bool isRealAddress(void* address)
{
    const auto value = reinterpret_cast<intptr_t>(address);
    return value != 0 && value != 1 && value != 2 && value != 3 && value != -1;
}

// Names the first entry point the context lacks, so that a host's log says
// why the effect refuses to start on this driver.
void reportMissingFunctions()
{
    const char* first = nullptr;
    int missing = 0;
    for (const GlFunctionSlot& slot : glFunctionSlots) {
        void* address = nullptr;
        // Copies the bytes because the slot holds the address of a function pointer whose type is
        // not known here.
        std::memcpy(&address, slot.pointer, sizeof address);
        if (address != nullptr)
            continue;
        if (first == nullptr)
            first = slot.name;
        ++missing;
    }
    if (first == nullptr)
        return;
    std::string line = std::string("[QorFX] OpenGL 4.1 function ") + first + " is missing";
    // With three functions missing, the line names the first and adds "(and 2 more)".
    if (missing > 1)
        line += " (and " + std::to_string(missing - 1) + " more)";
    reportDiagnostic(line + ": the graphics driver does not offer OpenGL 4.1 on this context\n");
}

int loadState = -1;   // -1 not yet loaded, 0 loaded, 1 failed
GlResolver* testResolver = nullptr;

} // namespace

void* GlResolver::resolve(const char* name)
{
    void* address = platform.contextProcAddress(name);
    if (isRealAddress(address))
        return address;
    // The library is opened only when a name first needs it, and a null result is kept as well, so
    // a failed open is not repeated.
    std::call_once(libraryOnce, [this] { library = platform.openSystemLibrary(); });
    if (library == nullptr)
        return nullptr;
    return platform.librarySymbol(library, name);
}

GlResolver& systemGlResolver()
{
    static GlResolver resolver(systemGlPlatform());
    return resolver;
}

void* getGlProcAddress(const char* name)
{
    return systemGlResolver().resolve(name);
}

int resolveGlFunctions(GlResolver& resolver)
{
    int missing = 0;
    for (const GlFunctionSlot& slot : glFunctionSlots) {
        void* address = resolver.resolve(slot.name);
        std::memcpy(slot.pointer, &address, sizeof address);
        // Goes on after a miss so that the other pointers are still filled and the total is
        // complete.
        if (address == nullptr)
            ++missing;
    }
    return missing;
}

int loadGlFunctions()
{
    // Only success is final; after a failure the next call resolves everything again, perhaps with
    // another context current.
    if (loadState == 0)
        return 0;
    GlResolver& resolver = testResolver != nullptr ? *testResolver : systemGlResolver();
    loadState = resolveGlFunctions(resolver) == 0 ? 0 : 1;
    if (loadState != 0)
        reportMissingFunctions();
    return loadState;
}

void setGlResolverForTesting(GlResolver* resolver)
{
    // The pointer is kept, not owned, so the resolver must outlive its use; null selects the
    // system's again. It has no effect once loading has succeeded.
    testResolver = resolver;
}

} // namespace gl
