#include "ffgl/host_log.h"

#include "gl/diagnostics.h"

#include <atomic>
#include <string>

namespace ffgl {

namespace {

// Set by the host on any thread, read by whichever thread reports a line.
std::atomic<LogFn> hostLog{nullptr};

void forwardToHost(const char* line)
{
    const LogFn log = hostLog.load();
    if (log == nullptr)
        return;
    // The host's function takes a mutable text; it gets a copy of its own.
    std::string text = line;
    log(text.data());
}

} // namespace

void setHostLog(LogFn log)
{
    hostLog.store(log);
    gl::setDiagnosticSink(forwardToHost);
}

LogFn hostLogCallback()
{
    return hostLog.load();
}

} // namespace ffgl
