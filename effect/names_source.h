#pragma once
// Where the shown names come from: the "Names" text, or, while "Names File"
// holds a path and the file has been read, the file's names. The file is read
// by the process's watcher thread; a frame only takes a list that is complete.

#include "effect/file_control.h"
#include "effect/name_scheduler.h"
#include "names_file/names_file_watcher.h"
#include "text/name_letters.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace lettora {

/// How long the wall shows no name while a newly set names file has not been read.
constexpr std::chrono::milliseconds longestFirstRead{1000};

/// The names of one instance, from its text or its file.
class NamesSource {
public:
    /// Once per frame: follows the file's path when it changed (an empty one returns to
    /// the text), takes a newly read list, and refreshes the schedule from the file's
    /// list when there is one, else from the text. Allocates only when the text changed: a
    /// file's list is swapped in, and one no longer shown is freed by the watcher's thread.
    void refresh(NameSchedule& schedule, const RevisedText& names, const RevisedText& filePath, bool uppercase);
    /// Whether the names come from a file now.
    bool fromFile() const { return fileList != nullptr; }
    /// What the schedule's names ask of a face beyond ASCII (null when nothing), and a
    /// count that moves whenever that changes.
    const std::shared_ptr<const text::NameLetters>& letters() const { return shownLetters; }
    uint64_t lettersRevision() const { return lettersChanges; }
    /// Whether the wall is to show no name: a file was set and has not been read yet, while
    /// no file's list is shown. The text's names would show for a moment before the file's,
    /// so none shows until the file is read, refused, or longestFirstRead has passed.
    bool awaitingFile() const { return awaiting; }

private:
    namesfile::NamesFileSource file;                   ///< the link to the watcher
    std::shared_ptr<namesfile::NamesList> fileList;    ///< the list shown, null while on the text
    bool shownUppercase = true;                        ///< which casing of fileList the schedule holds
    FollowedRevision followed;                         ///< path revision handed to the watcher
    std::chrono::steady_clock::time_point firstReadEnds;   ///< when the text takes over from a file not read yet
    bool awaiting = false;                             ///< no name shows: the file's first list is awaited
    uint64_t fileGeneration = 0;                       ///< lists taken so far
    std::shared_ptr<const text::NameLetters> shownLetters;   ///< what the schedule's list asks of a face
    uint64_t lettersOf = ~uint64_t(0);                 ///< the schedule revision shownLetters belongs to
    bool lettersUppercase = true;                      ///< ... and its casing
    uint64_t lettersChanges = 0;                       ///< changes of shownLetters so far
};

} // namespace lettora
