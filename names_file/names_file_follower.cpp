#include "names_file/names_file_follower.h"

#include "names_file/host_path.h"
#include "names_file/names_file_format.h"
#include "text/unicode.h"

namespace namesfile {

namespace {

int problemKey(FileProblem problem, NamesProblem namesProblem)
{
    return static_cast<int>(problem) * 8 + static_cast<int>(namesProblem);
}

std::shared_ptr<NamesList> listOf(std::vector<std::u32string> names)
{
    auto list = std::make_shared<NamesList>();
    list->uppercased.reserve(names.size());
    for (const std::u32string& name : names)
        list->uppercased.push_back(text::toUpper(name));
    list->names = std::move(names);
    return list;
}

} // namespace

std::string problemLine(const std::string& path, FileProblem problem, NamesProblem namesProblem, uint64_t size)
{
    std::string what;
    switch (problem) {
    case FileProblem::Missing:
        what = "not found";
        break;
    case FileProblem::Folder:
        what = "is a folder, not a text file";
        break;
    case FileProblem::NotRegular:
        what = "is a device or pipe, not a text file";
        break;
    case FileProblem::TooLarge:
        what = "is larger than 1 MiB (" + std::to_string(size) + " bytes)";
        break;
    case FileProblem::Unreadable:
        what = "cannot be read (no permission, or locked by another program)";
        break;
    case FileProblem::None:
        what = namesProblem == NamesProblem::NoNames ? "holds no names" : "is fine";
        break;
    }
    // A control character in the path would cut the host's log line in two.
    std::string shownPath = path;
    for (char& c : shownPath) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return "[QorFX] names file \"" + shownPath + "\" " + what + "; the names shown stay as they are";
}

std::string NamesFileFollower::noteProblem(FileProblem problem, NamesProblem namesProblem, uint64_t size)
{
    const int key = problemKey(problem, namesProblem);
    if (key == loggedKey)
        return std::string();
    // With a list on the wall, a problem counts only when it lasts to the next check.
    if (anyList && key != pendingKey) {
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
    if (hostPath != path) {
        path = hostPath;
        nativePath = namesfile::nativePath(hostPath);
        haveSeen = false;
        pendingKey = -1;
        loggedKey = -1;
    }
    if (path.empty()) {
        // The wall is back on the "Names" text: nothing of a file is shown any more.
        anyList = false;
        return outcome;
    }
    const FileLook look = lookAtFile(nativePath, largestFileBytes);
    if (look.problem != FileProblem::None) {
        outcome.logLine = noteProblem(look.problem, NamesProblem::None, look.stamp.size);
        return outcome;
    }
    if (haveSeen && look.stamp == seenStamp) {
        if (seenProblem == NamesProblem::None)
            pendingKey = -1;
        else
            outcome.logLine = noteProblem(FileProblem::None, seenProblem, look.stamp.size);
        return outcome;
    }
    FileRead read = readRegularFile(nativePath, largestFileBytes);
    if (read.problem != FileProblem::None) {
        outcome.logLine = noteProblem(read.problem, NamesProblem::None, read.stamp.size);
        return outcome;
    }
    haveSeen = true;
    seenStamp = read.stamp;
    std::vector<std::u32string> names = namesOfFile(read.bytes);
    if (names.empty()) {
        seenProblem = NamesProblem::NoNames;
        outcome.logLine = noteProblem(FileProblem::None, NamesProblem::NoNames, read.stamp.size);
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
