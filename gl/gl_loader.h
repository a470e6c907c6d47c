#pragma once
// Resolves the process-wide GL entry-point table from the current context.

#include "gl/gl_platform.h"

#include <mutex>

namespace gl {

/// Resolves entry-point names with a platform, falling back to the system library's exports.
class GlResolver {
public:
    /// Resolver over the given platform operations (kept by reference).
    explicit GlResolver(const GlPlatform& platform) : platform(platform) {}

    /// Address of the named entry point, or null when neither the context nor the library has it.
    void* resolve(const char* name);

private:
    const GlPlatform& platform;      ///< operations of the system (or of a test)
    std::once_flag libraryOnce;      ///< guards the one attempt to load the library
    void* library = nullptr;         ///< system GL library, null when it failed to load
};

/// The process-wide resolver over the system platform.
GlResolver& systemGlResolver();

/// Address of a GL entry point in the current context, with the library fall-back.
void* getGlProcAddress(const char* name);

/// Fills the entry-point table; 0 when every entry resolved (or an earlier call succeeded), 1 otherwise.
/// A failed load reports the first missing entry point's name through the diagnostics.
int loadGlFunctions();

/// Resolves every table entry with the given resolver, whatever the load state; returns the number left null.
int resolveGlFunctions(GlResolver& resolver);

/// Replaces the resolver that loadGlFunctions uses (null restores the system one); for tests.
void setGlResolverForTesting(GlResolver* resolver);

} // namespace gl
