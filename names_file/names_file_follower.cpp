/*
 * Turns repeated checks of one path into at most a new list or a log line each. A check compares
 * the file's stamp with that of the last full read and reads again only when they differ, then
 * builds the list with its upper-cased names and letters. Problems pass through noteProblem, which
 * holds back repeats and, while a list is kept, momentary ones. The state carried from check to
 * check is unguarded, so one thread at a time must run them.
 */
#include "names_file/names_file_follower.h"

#include "host_file/file_problem.h"
#include "host_file/host_path.h"
#include "names_file/names_file_format.h"
#include "text/unicode.h"

namespace namesfile {

namespace {

/// A names file, as the log lines name it.
const hostfile::FileRole namesFileRole{"names file", "a text file", largestFileBytes,
                                       "the names shown stay as they are"};

int problemKey(hostfile::FileProblem problem, NamesProblem namesProblem)
{
    // NamesProblem stays below 8, so two different pairs never share a key: file problem 2 gives
    // 16 alone and 17 with NoNames.
    return static_cast<int>(problem) * 8 + static_cast<int>(namesProblem);
}

std::shared_ptr<NamesList> listOf(std::vector<std::u32string> names)
{
    auto list = std::make_shared<NamesList>();
    list->uppercased.reserve(names.size());
    for (const std::u32string& name : names)
        list->uppercased.push_back(text::toUpper(name));
    // Moved only after the loop has read `names`; the letters below are then taken from the list's
    // own copy.
    list->names = std::move(names);
    // Worked out here, on the watcher's thread, so that the frame taking the list need not.
    list->letters = text::nameLetters(list->names);
    list->uppercasedLetters = text::nameLetters(list->uppercased);
    return list;
}

} // namespace

std::string problemLine(const std::string& path, hostfile::FileProblem problem, NamesProblem namesProblem, uint64_t size)
{
    const std::string what = problem == hostfile::FileProblem::None && namesProblem == NamesProblem::NoNames
                                 ? std::string("holds no names")
                                 : hostfile::problemText(problem, namesFileRole, size);
    return hostfile::problemLine(namesFileRole, path, what);
}

std::string NamesFileFollower::noteProblem(hostfile::FileProblem problem, NamesProblem namesProblem, uint64_t size)
{
    const int key = problemKey(problem, namesProblem);
    if (key == loggedKey)
        return std::string();
    // With a list on the wall, a problem counts only when it lasts to the next check.
    if (anyList && key != pendingKey) {
        // A different problem on the next check starts the wait over; only the same key twice
        // running gets past here.
        pendingKey = key;
        return std::string();
    }
    pendingKey = -1;
    loggedKey = key;
    return problemLine(path, problem, namesProblem, size);
}

CheckOutcome NamesFileFollower::check(const std::string& hostPath)
{
    CheckOutcome outcome;
    // anyList outlives a change of path, so the new file's first problem also waits for a second
    // check.
    if (hostPath != path) {
        path = hostPath;
        nativePath = hostfile::nativePath(hostPath);
        haveSeen = false;
        pendingKey = -1;
        loggedKey = -1;
    }
    if (path.empty()) {
        // The wall is back on the "Names" text: nothing of a file is shown any more.
        anyList = false;
        return outcome;
    }
    const hostfile::FileLook look = hostfile::lookAtFile(nativePath, largestFileBytes);
    if (look.problem != hostfile::FileProblem::None) {
        outcome.logLine = noteProblem(look.problem, NamesProblem::None, look.stamp.size);
        return outcome;
    }
    // The text's problem is reported again without a read, which lets an empty file reach its
    // second sighting.
    if (haveSeen && look.stamp == seenStamp) {
        if (seenProblem == NamesProblem::None)
            pendingKey = -1;
        else
            outcome.logLine = noteProblem(hostfile::FileProblem::None, seenProblem, look.stamp.size);
        return outcome;
    }
    hostfile::FileRead read = hostfile::readRegularFile(nativePath, largestFileBytes);
    if (read.problem != hostfile::FileProblem::None) {
        outcome.logLine = noteProblem(read.problem, NamesProblem::None, read.stamp.size);
        return outcome;
    }
    // Set only after a successful read, so a failed one is tried again even if the stamp stays the
    // same.
    haveSeen = true;
    seenStamp = read.stamp;
    std::vector<std::u32string> names = namesOfFile(read.bytes);
    if (names.empty()) {
        seenProblem = NamesProblem::NoNames;
        outcome.logLine = noteProblem(hostfile::FileProblem::None, NamesProblem::NoNames, read.stamp.size);
        return outcome;
    }
    seenProblem = NamesProblem::None;
    pendingKey = -1;
    loggedKey = -1;
    anyList = true;
    outcome.list = listOf(std::move(names));
    return outcome;
}

} // namespace namesfile
