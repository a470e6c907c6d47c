#pragma once
// The process's letter maker: a follower thread (host_file/follower_thread.h)
// that grows each instance's face by the letters its names need and hands the
// grown face over, first when the letters are known, then as their fields are
// made. An instance that asks again (new names, another face) or goes stops
// the work for it before the next letter.

#include "host_file/follower_thread.h"
#include "letter_maker/face_choice.h"
#include "letter_maker/grown_face.h"
#include "text/name_letters.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace lettermaker {

/// One instance's link to the letter maker.
class LetterLink {
public:
    LetterLink();
    /// Stops asking; when this was the last instance that asked, stops the maker's thread
    /// and joins it, which then waits at most for the letter it may be making.
    ~LetterLink() = default;
    LetterLink(const LetterLink&) = delete;
    LetterLink& operator=(const LetterLink&) = delete;

    /// Asks for the letters `letters` needs in `face` from now on (both non-null);
    /// what was asked before is dropped. Never waits for the maker.
    void ask(const FaceChoice& face, std::shared_ptr<const text::NameLetters> letters);
    /// Asks for nothing any more; a grown face not taken yet is dropped.
    void askNothing();
    /// The newest grown face handed over since the last call, else null. Never waits.
    std::shared_ptr<const GrownFace> take() { return std::static_pointer_cast<const GrownFace>(link.take()); }
    /// Hands a grown face the instance is done with to the thread, to be freed there.
    void retire(std::shared_ptr<const GrownFace> face) { link.retire(std::const_pointer_cast<GrownFace>(std::move(face))); }
    /// Whether letters asked for are still being made, or made and not taken yet.
    bool awaiting() const { return link.awaitingOutcome(); }
    /// Waits until every letter asked for is made (or known missing), at most `limit`;
    /// true when they are. For an offline renderer; a host's frame never calls it.
    bool waitUntilMade(std::chrono::milliseconds limit) { return link.waitUntilSettled(limit); }
    /// Whether the maker's thread is running in this process (for tests).
    static bool makerRunning();

private:
    hostfile::FollowLink link;   ///< this instance's asking, shared with the maker's thread
    uint64_t asked = 0;          ///< orders given so far, which names each one
};

} // namespace lettermaker
