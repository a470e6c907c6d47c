#include "effect/names_source.h"

#include <utility>

namespace lettora {

namespace {

/// Revisions of file lists live in their own half of the numbers, so that a list and a
/// text of the same count never look alike to the schedule.
constexpr uint64_t fileRevisionBit = uint64_t(1) << 63;

std::vector<std::u32string>& variant(namesfile::NamesList& list, bool uppercase)
{
    return uppercase ? list.uppercased : list.names;
}

/// A new list restarts at its first name, as an edit of the text does.
void restart(NameSchedule& schedule, uint64_t revision, bool uppercase)
{
    schedule.namesRevision = revision;
    schedule.namesUppercase = uppercase;
    schedule.nameIndex = 0;
    schedule.nameAge = 0.0f;
}

} // namespace

// The file's names are swapped into the schedule, never copied, and a list the frame is
// done with goes back to the watcher's thread to be freed: a list of a megabyte costs its
// frame a few pointer swaps. While a list is shown, the list's vector of the shown casing
// is empty (its names are in the schedule) and the other casing's is whole.

void NamesSource::refresh(NameSchedule& schedule, const RevisedText& names, const RevisedText& filePath,
                          bool uppercase)
{
    if (followed.changed(filePath)) {
        file.follow(filePath.text);
        firstReadEnds = std::chrono::steady_clock::now() + longestFirstRead;
        if (filePath.text.empty() && fileList != nullptr) {
            schedule.names.swap(variant(*fileList, shownUppercase));
            file.retire(std::move(fileList));
            // The text's names come back and start again at the first one.
            schedule.namesRevision = ~uint64_t(0);
        }
    }
    if (std::shared_ptr<namesfile::NamesList> arrived = file.takeNewList()) {
        std::vector<std::u32string>& incoming = variant(*arrived, uppercase);
        schedule.names.swap(incoming);
        // `incoming` now holds the names shown before: they leave with the old list.
        if (fileList != nullptr) {
            variant(*fileList, shownUppercase).swap(incoming);
            file.retire(std::move(fileList));
        }
        incoming.clear();
        fileList = std::move(arrived);
        shownUppercase = uppercase;
        restart(schedule, fileRevisionBit | ++fileGeneration, uppercase);
    } else if (fileList != nullptr && uppercase != shownUppercase) {
        schedule.names.swap(variant(*fileList, shownUppercase));
        schedule.names.swap(variant(*fileList, uppercase));
        shownUppercase = uppercase;
        restart(schedule, schedule.namesRevision, uppercase);
    }
    if (fileList == nullptr)
        lettora::refreshNames(schedule, names.text, names.revision, uppercase);
    // Only a path still waiting for its first read looks at the clock.
    const bool wasAwaiting = awaiting;
    awaiting = fileList == nullptr && !filePath.text.empty() && file.awaitingFirstCheck() &&
               std::chrono::steady_clock::now() < firstReadEnds;
    if (wasAwaiting && !awaiting && fileList == nullptr) {
        // The file was refused or is slow: the text's names appear, from the first one.
        restart(schedule, schedule.namesRevision, schedule.namesUppercase);
    }
    if (schedule.namesRevision != lettersOf || schedule.namesUppercase != lettersUppercase) {
        lettersOf = schedule.namesRevision;
        lettersUppercase = schedule.namesUppercase;
        // A file's list comes with its letters worked out; the text's are worked out here,
        // once per edit, as its names are.
        if (fileList != nullptr)
            shownLetters = shownUppercase ? fileList->uppercasedLetters : fileList->letters;
        else
            shownLetters = text::nameLetters(schedule.names);
        ++lettersChanges;
    }
}

} // namespace lettora
