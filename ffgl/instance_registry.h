#pragma once
// The plug-in objects a module holds for its host: the prototype that answers
// metadata, and the live GL instances the host has created.

#include "ffgl/ffgl_plugin.h"

namespace ffgl {

/// Creates the prototype if there is none yet; FF_FAIL when no plug-in is registered.
FFResult initialisePlugin();

/// Deletes the prototype; live instances are not touched.
FFResult deinitialisePlugin();

/// The prototype, created on first need; null when none can be made.
CFFGLPlugin* prototypePlugin();

/// Creates an instance, pushes every default into it, loads the GL entry points once per
/// process and initialises it on the current context; null on any failure.
CFFGLPlugin* instantiateGL(const FFGLViewportStruct& viewport);

/// Releases an instance's GL objects and deletes it; FF_FAIL for an unknown instance.
FFResult deinstantiateGL(void* instanceID);

/// The live instance behind a host's instance pointer, or null when it is not one of ours.
CFFGLPlugin* liveInstance(void* instanceID);

/// Forgets the outcome of the process's one GL load attempt; for tests only.
void resetGlLoadAttemptForTesting();

} // namespace ffgl
