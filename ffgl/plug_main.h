#pragma once
// The two symbols a module exports to its FFGL host.

#include "ffgl/ffgl_abi.h"
#include "ffgl/host_log.h"

#if defined(_WIN32)
#define FF_EXPORT __declspec(dllexport)
#else
#define FF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

/// The single dispatch entry point of the FFGL interface.
FF_EXPORT ffgl::FFMixed FF_CALL plugMain(uint32_t functionCode, ffgl::FFMixed inputValue, void* instanceID);

/// Takes the host's log function: every later diagnostic line goes to it, one line per call.
FF_EXPORT void FF_CALL SetLogCallback(ffgl::LogFn log);
}
