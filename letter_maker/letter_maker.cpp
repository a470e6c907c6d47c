#include "letter_maker/letter_maker.h"

#include "gl/diagnostics.h"
#include "host_file/module_unload.h"
#include "letter_maker/face_growth.h"

#include <exception>
#include <string>

namespace lettermaker {

namespace {

/// What an instance asks for: the letters of its names in its face.
struct LetterOrder {
    FaceChoice face;                                  ///< the face to grow
    std::shared_ptr<const text::NameLetters> letters; ///< what its names need beyond ASCII
};

/// One instance's asking, with the face it grows kept on the maker's thread.
struct AskedLetters : hostfile::FollowedPath {
    std::unique_ptr<FaceGrowth> growth;   ///< the maker's thread only
};

/// Grows each asking instance's face and hands it over. The thread serves an order only
/// when it changed (its period is zero); a stopped order is served again when it changes.
class Making : public hostfile::FollowerWork {
public:
    void serve(hostfile::FollowedPath& file, const std::string&, std::uint64_t request, bool) override
    {
        AskedLetters& asked = static_cast<AskedLetters&>(file);
        const auto order = std::static_pointer_cast<const LetterOrder>(file.servedDetail);
        if (order == nullptr || order->letters == nullptr || !order->face.any()) {
            asked.growth.reset();
            file.settle(nullptr, request);
            return;
        }
        try {
            if (asked.growth == nullptr || asked.growth->face() != order->face)
                asked.growth = std::make_unique<FaceGrowth>(order->face, reported);
            const HandOver handOver = [&](std::shared_ptr<const GrownFace> face, bool final) {
                std::shared_ptr<void> handed = std::const_pointer_cast<GrownFace>(std::move(face));
                if (final)
                    file.settle(std::move(handed), request);
                else
                    file.handOver(std::move(handed), request);
            };
            asked.growth->grow(*order->letters, stop, handOver);
        } catch (const std::exception& failure) {
            // An exception leaving this thread would end the host's process: the letters
            // show as "?", and the next order starts afresh.
            asked.growth.reset();
            gl::reportDiagnostic("[QorFX] letters for the face \"" + order->face.displayName() +
                                 "\" could not be made (" + failure.what() + "); they show as \"?\"\n");
            file.settle(nullptr, request);
        }
    }

    std::atomic<bool>* stopFlag() override { return &stop; }

private:
    std::atomic<bool> stop{false};   ///< raised when the order being served changes or its instance goes
    ReportedNames reported;          ///< names whose missing letters were logged, for every instance
};

/// Where the process keeps its letter maker, which the unload rule alone may delete.
hostfile::FollowerSlot makerSlot;

hostfile::FollowerThread& maker()
{
    return hostfile::processFollower(makerSlot, [] {
        return new hostfile::FollowerThread(std::make_unique<Making>(), std::chrono::milliseconds(0));
    });
}

} // namespace

LetterLink::LetterLink() : link(maker(), std::make_shared<AskedLetters>())
{
}

void LetterLink::ask(const FaceChoice& face, std::shared_ptr<const text::NameLetters> letters)
{
    auto order = std::make_shared<LetterOrder>();
    order->face = face;
    order->letters = std::move(letters);
    // Each order is new to the follower: it names the order, not a file.
    link.follow("order " + std::to_string(++asked), std::move(order));
}

void LetterLink::askNothing()
{
    link.follow(std::string());
}

bool LetterLink::makerRunning()
{
    return maker().running();
}

} // namespace lettermaker
