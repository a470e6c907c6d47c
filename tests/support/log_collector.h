#pragma once
// A log function of the kind a host hands the module through SetLogCallback:
// it keeps every line it receives, whichever thread the module calls it from,
// so a test can compare them with what the module printed.

#include "ffgl/ffgl_abi.h"

#include <mutex>
#include <string>
#include <vector>

namespace testlog {

inline std::mutex linesMutex;
inline std::vector<std::string> receivedLines;

/// The function to pass to SetLogCallback.
inline void FF_CALL collect(char* text)
{
    std::lock_guard<std::mutex> lock(linesMutex);
    receivedLines.emplace_back(text);
}

/// Forgets what was received so far.
inline void clear()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    receivedLines.clear();
}

/// A copy of every line received since the last clear, oldest first.
inline std::vector<std::string> received()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    return receivedLines;
}

} // namespace testlog
