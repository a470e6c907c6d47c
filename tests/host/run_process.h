#pragma once
// Running a program from a test and collecting what it printed.

#include <string>
#include <utility>
#include <vector>

namespace hosttest {

/// What a finished program left behind.
struct ProcessResult {
    int exitCode = -1;        ///< exit status, or -1 when it did not exit normally
    std::string out;          ///< standard output
    std::string err;          ///< standard error
};

/// Environment changes: a name with a value sets it; a name with no value removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

/// Runs `arguments` (argv[0] is the program, searched on PATH without a slash) in `folder` (empty: the current one) and waits for it.
ProcessResult runProcess(const std::vector<std::string>& arguments, const EnvironmentChanges& environment = {},
                         const std::string& folder = "");

/// A background program (such as an X server) that the test stops itself.
class BackgroundProcess {
public:
    ~BackgroundProcess();
    /// Starts `arguments` (searched on PATH); descriptors without close-on-exec stay open in it.
    bool start(const std::vector<std::string>& arguments);
    /// Terminates it and waits for it.
    void stop();
    /// Process id, 0 when not running.
    int pid() const { return processId; }

private:
    int processId = 0;   ///< child pid
};

/// Lines of a text, with any carriage returns removed.
std::vector<std::string> splitLines(const std::string& text);

} // namespace hosttest
