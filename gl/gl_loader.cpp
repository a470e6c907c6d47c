#include "gl/gl_loader.h"

#include "gl/gl_api.h"

#include <cstdint>
#include <cstring>

namespace gl {

namespace {

// Some drivers answer small integers or all ones instead of null for names they lack.
bool isRealAddress(void* address)
{
    const auto value = reinterpret_cast<intptr_t>(address);
    return value != 0 && value != 1 && value != 2 && value != 3 && value != -1;
}

int loadState = -1;   // -1 not yet loaded, 0 loaded, 1 failed
GlResolver* testResolver = nullptr;

} // namespace

void* GlResolver::resolve(const char* name)
{
    void* address = platform.contextProcAddress(name);
    if (isRealAddress(address))
        return address;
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
        if (address == nullptr)
            ++missing;
    }
    return missing;
}

int loadGlFunctions()
{
    if (loadState == 0)
        return 0;
    GlResolver& resolver = testResolver != nullptr ? *testResolver : systemGlResolver();
    loadState = resolveGlFunctions(resolver) == 0 ? 0 : 1;
    return loadState;
}

void setGlResolverForTesting(GlResolver* resolver)
{
    testResolver = resolver;
}

} // namespace gl
