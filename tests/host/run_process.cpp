/*
 * Starts child programs with posix_spawnp, either waiting for the result or leaving them in the
 * background until stopped. For a waited run, the changed environment and the arguments are turned
 * into null-terminated pointer arrays, output goes to temporary files, and these are read back
 * once the child has ended. A background child gets the caller's environment and its output is
 * discarded; its process id is kept so that it can be terminated and reaped later.
 */
#include "run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace hosttest {

namespace {

// Changes apply in order on top of the current environment, so the last entry for a name wins and
// an empty value removes it. The map leaves one entry per name.
std::vector<std::string> mergedEnvironment(const EnvironmentChanges& changes)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c".
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& change : changes) {
        if (change.second.empty())
            variables.erase(change.first);
        else
            variables[change.first] = change.second;
    }
    std::vector<std::string> result;
    for (const auto& variable : variables)
        result.push_back(variable.first + "=" + variable.second);
    return result;
}

// The pointers refer into `texts`, which must stay alive and unchanged until the spawn call has
// returned. The closing null marks the end of the array.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

std::string readAll(FILE* file)
{
    std::string text;
    // The child wrote through a duplicate of this descriptor, which shares its file position, so
    // reading has to start over from the beginning.
    std::rewind(file);
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    return text;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    // An exit status of 3 gives 3; a child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments, const EnvironmentChanges& environment,
                         const std::string& folder)
{
    ProcessResult result;
    // Files instead of pipes let the child print any amount while this side only waits; a full
    // pipe would block both.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = mergedEnvironment(environment);
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        result.exitCode = waitFor(pid);
        result.out = readAll(out);
        result.err = readAll(err);
    } else {
        // posix_spawnp returns the error number itself, so that goes to strerror() and not errno.
        // `exitCode` keeps its initial -1.
        result.err = std::string("cannot start ") + arguments[0] + ": " + std::strerror(spawned);
    }
    std::fclose(out);
    std::fclose(err);
    return result;
}

BackgroundProcess::~BackgroundProcess()
{
    stop();
}

bool BackgroundProcess::start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argumentTexts = arguments;
    std::vector<char*> argv = pointers(argumentTexts);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    processId = pid;
    return true;
}

// Does nothing without a child, so the destructor can follow an explicit stop(). Waiting after
// SIGTERM reaps the child before its id is forgotten.
void BackgroundProcess::stop()
{
    if (processId == 0)
        return;
    kill(processId, SIGTERM);
    waitFor(processId);
    processId = 0;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    // A final newline adds no empty line: "a\r\nb\r\n" gives "a" and "b". Empty lines in between
    // are kept.
    while (std::getline(stream, line)) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        lines.push_back(line);
    }
    return lines;
}

} // namespace hosttest
