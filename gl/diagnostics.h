#pragma once
// Diagnostic lines of the GL toolkit and the text engine. Each message goes to
// standard error exactly as written and, one line at a time, to a sink that the
// plug-in layer may connect (the host's log). The layers that report know
// nothing about the host; the sink is a plain function so that it can be set
// from any thread while another one reports.

#include <string>

namespace gl {

/// Receives one line of a diagnostic message, without its line feed.
using DiagnosticSink = void (*)(const char* line);

/// Connects the sink that receives every later line; null disconnects it. Any thread.
void setDiagnosticSink(DiagnosticSink sink);

/// The connected sink, or null.
DiagnosticSink diagnosticSink();

/// Writes `message` to standard error as it stands, then hands each of its lines to the
/// sink: the text is cut at every line feed, a carriage return before the line feed is
/// dropped, and empty lines are skipped (a driver's info log usually ends with a line
/// feed of its own, which would otherwise arrive as a blank line).
void reportDiagnostic(const std::string& message);

} // namespace gl
