#pragma once
// The two symbols a module exports to its FFGL host.

#include "ffgl/ffgl_abi.h"

#if defined(_WIN32)
#define FF_EXPORT __declspec(dllexport)
#else
#define FF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

/// The single dispatch entry point of the FFGL interface.
FF_EXPORT ffgl::FFMixed FF_CALL plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, void* instanceID);

/// Takes the host's log function; it is kept but nothing is sent through it.
FF_EXPORT void FF_CALL SetLogCallback(ffgl::LogFn log);
}

namespace ffgl {

/// The log function the host handed over, or null.
LogFn hostLogCallback();

} // namespace ffgl
