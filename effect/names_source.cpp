#include "effect/names_source.h"

#include <utility>

namespace lettora {

namespace {

/// Revisions of file lists live in their own half of the numbers, so that a list and a
/// text of the same count never look alike to the schedule.
constexpr uint64_t fileRevisionBit = uint64_t(1) << 63;

} // namespace

void NamesSource::refresh(NameSchedule& schedule, const RevisedText& names, const RevisedText& filePath,
                          bool uppercase)
{
    if (filePath.revision != followedRevision) {
        followedRevision = filePath.revision;
        file.follow(filePath.text);
        if (filePath.text.empty() && fileList != nullptr) {
            fileList.reset();
            // The text's names come back and start again at the first one.
            schedule.namesRevision = ~uint64_t(0);
        }
    }
    if (std::shared_ptr<const namesfile::NamesList> arrived = file.takeNewList()) {
        fileList = std::move(arrived);
        ++fileGeneration;
    }
    if (fileList != nullptr)
        refreshNamesFromList(schedule, uppercase ? fileList->uppercased : fileList->names,
                             fileRevisionBit | fileGeneration, uppercase);
    else
        lettora::refreshNames(schedule, names.text, names.revision, uppercase);
}

} // namespace lettora
