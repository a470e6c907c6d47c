#include "font_file/face_maker.h"

#include "facegen/facegen.h"
#include "font_file/face_from_file.h"
#include "gl/diagnostics.h"
#include "host_file/host_path.h"
#include "host_file/module_unload.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <vector>

namespace fontfile {

namespace {

/// Problems already logged, so that each distinct one (path, file version, reason) gets one line.
constexpr std::size_t rememberedProblems = 64;

/// A face made earlier, kept while any instance shows it, so that another instance
/// following the same file version takes it instead of making it again.
struct MadeFace {
    std::weak_ptr<const FileFace> face;   ///< the face, while some instance holds it
    hostfile::FileStamp stamp;            ///< the version of the file it was made from
};

/// Makes (or shares) the face of each followed file whose path changed, and hands it over.
/// The thread serves a path only when it changed (its period is zero).
class Making : public hostfile::FollowerWork {
public:
    void serve(hostfile::FollowedPath& request, const std::string& path, std::uint64_t serving, bool) override
    {
        std::shared_ptr<const FileFace> face;
        if (!path.empty()) {
            face = sharedFace(path);
            if (face == nullptr) {
                FaceFileOutcome outcome = makeOrRefuse(path);
                if (outcome.result == FaceFileResult::stopped)
                    return;   // the instance left or follows another path: nothing to hand over
                if (outcome.result == FaceFileResult::made) {
                    face = std::move(outcome.face);
                    gl::reportDiagnostic(madeLine(*face, outcome.seconds) + "\n");
                    rememberMade(face, outcome.stamp);
                } else {
                    logOnce(path, outcome.stamp, outcome.problem);
                }
            }
        }
        // Handed over type-erased (takeNewFace gives it back as the read-only face it is),
        // and let go of here: the instances that show a face are all that keep it.
        std::shared_ptr<void> handed = std::const_pointer_cast<FileFace>(face);
        face.reset();
        request.settle(std::move(handed), serving);
    }

    std::atomic<bool>* stopFlag() override { return &progress.stop; }

    /// No instance follows a file: no face is shown any more.
    void finish() override { made.clear(); }

private:
    /// Makes the face of `path`; a font that exhausts the memory is refused like any bad
    /// font, since an exception leaving this thread would end the host's process.
    FaceFileOutcome makeOrRefuse(const std::string& path)
    {
        try {
            return makeFaceFromFile(path, progress);
        } catch (const std::exception& failure) {
            FaceFileOutcome outcome;
            outcome.problem = std::string("could not be made into a face (") + failure.what() + ")";
            return outcome;
        }
    }

    /// Another instance's face of the same file version, when one is still shown.
    std::shared_ptr<const FileFace> sharedFace(const std::string& path)
    {
        made.erase(std::remove_if(made.begin(), made.end(), [](const MadeFace& each) { return each.face.expired(); }),
                   made.end());
        const hostfile::FileLook look = hostfile::lookAtFile(hostfile::nativePath(path), facegen::maxFontBytes);
        if (look.problem != hostfile::FileProblem::None)
            return nullptr;
        for (const MadeFace& each : made) {
            std::shared_ptr<const FileFace> face = each.face.lock();
            if (face != nullptr && face->path == path && each.stamp == look.stamp)
                return face;
        }
        return nullptr;
    }

    void rememberMade(const std::shared_ptr<const FileFace>& face, const hostfile::FileStamp& stamp)
    {
        made.push_back(MadeFace{face, stamp});
    }

    void logOnce(const std::string& path, const hostfile::FileStamp& stamp, const std::string& problem)
    {
        const std::string key = path + '\n' + std::to_string(stamp.size) + ':' + std::to_string(stamp.modified) + ':' +
                                std::to_string(stamp.identity) + '\n' + problem;
        if (std::find(logged.begin(), logged.end(), key) != logged.end())
            return;
        if (logged.size() == rememberedProblems)
            logged.pop_front();
        logged.push_back(key);
        gl::reportDiagnostic(refusedLine(path, problem) + "\n");
    }

    facegen::FaceBuildProgress progress;                ///< the running build's stop flag and count
    std::vector<MadeFace> made;                         ///< faces made, for sharing
    std::deque<std::string> logged;                     ///< problems logged
};

/// Where the process keeps its face maker, which the unload rule alone may delete.
hostfile::FollowerSlot makerSlot;

hostfile::FollowerThread& maker()
{
    return hostfile::processFollower(makerSlot, [] {
        return new hostfile::FollowerThread(std::make_unique<Making>(), std::chrono::milliseconds(0));
    });
}

} // namespace

FontFileSource::FontFileSource() : link(maker(), std::make_shared<hostfile::FollowedPath>())
{
}

bool FontFileSource::makerRunning()
{
    return maker().running();
}

} // namespace fontfile
