#pragma once
// Follows one names file: looks at it on each check, reads it again when it
// changed, and says which problems deserve a log line. Checks run on the
// watcher's thread (or a test's); nothing here is shared between threads.

#include "host_file/regular_file.h"
#include "text/name_letters.h"

#include <memory>
#include <string>
#include <vector>

namespace namesfile {

/// A complete list read from a names file. Each list goes to one instance, which may
/// swap its vectors into place instead of copying them.
struct NamesList {
    std::vector<std::u32string> names;        ///< the names as written
    std::vector<std::u32string> uppercased;   ///< the same names upper-cased
    std::shared_ptr<const text::NameLetters> letters;            ///< what `names` asks of a face beyond ASCII, or null
    std::shared_ptr<const text::NameLetters> uppercasedLetters;  ///< the same for `uppercased`
};

/// What one check found.
struct CheckOutcome {
    std::shared_ptr<NamesList> list;          ///< a newly read list, null when there is none
    std::string logLine;                      ///< a problem to log, empty when none is new
};

/// The problems a names file may have beyond those of opening it.
enum class NamesProblem {
    None,
    NoNames,   ///< the file was read but holds no name
};

/// One file followed from one instance.
class NamesFileFollower {
public:
    /// Looks at `hostPath` (the host's string) and reads it when it is new or changed.
    /// A problem is logged once until it changes or a good read clears it; while a
    /// list read before is kept, a problem must be seen on two checks in a row, since
    /// an editor saving by delete-and-rename leaves the path empty for a moment.
    CheckOutcome check(const std::string& hostPath);

    /// Forgets what was read, so that the next check reads the file as a new path.
    void restart() { haveSeen = false; }

private:
    /// Returns the line for `problem` when it has not been logged yet, else empty.
    std::string noteProblem(hostfile::FileProblem problem, NamesProblem namesProblem, uint64_t size);

    std::string path;                    ///< the host's path being followed
    hostfile::NativePath nativePath;     ///< the same, for the file functions
    bool haveSeen = false;               ///< a version of this path has been read in full
    hostfile::FileStamp seenStamp;       ///< the version read last
    NamesProblem seenProblem = NamesProblem::None;   ///< what was wrong with that version's text
    int pendingKey = -1;                 ///< problem seen on the previous check, not logged yet
    int loggedKey = -1;                  ///< problem already logged; -1 when none
    bool anyList = false;                ///< some list was read since following began
};

/// The log line for a problem with the file at `path` (a folder, missing, too large...).
std::string problemLine(const std::string& path, hostfile::FileProblem problem, NamesProblem namesProblem, uint64_t size);

} // namespace namesfile
