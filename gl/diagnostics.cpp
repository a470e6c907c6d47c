/*
 * Keeps the connected sink in an atomic pointer and passes each message to standard error first,
 * then line by line to that sink.
 */
#include "gl/diagnostics.h"

#include <atomic>
#include <cstdio>

namespace gl {

namespace {

std::atomic<DiagnosticSink> connectedSink{nullptr};

} // namespace

void setDiagnosticSink(DiagnosticSink sink)
{
    connectedSink.store(sink);
}

DiagnosticSink diagnosticSink()
{
    return connectedSink.load();
}

void reportDiagnostic(const std::string& message)
{
    std::fputs(message.c_str(), stderr);
    std::fflush(stderr);
    // Loaded once, so a disconnect from another thread cannot turn the pointer null between the
    // test and the calls.
    const DiagnosticSink sink = connectedSink.load();
    if (sink == nullptr)
        return;
    size_t start = 0;
    while (start < message.size()) {
        size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        size_t length = end - start;
        if (length > 0 && message[start + length - 1] == '\r')
            --length;
        if (length > 0)
            sink(message.substr(start, length).c_str());
        // Steps over the line feed: "a\r\n\nb" yields "a", then "b".
        start = end + 1;
    }
}

} // namespace gl
