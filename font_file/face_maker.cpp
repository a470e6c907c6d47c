#include "font_file/face_maker.h"

#include "font_file/face_from_file.h"
#include "gl/diagnostics.h"
#include "facegen/outline_font.h"
#include "host_file/host_path.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace fontfile {

/// One instance's request, shared by the instance and the maker's thread.
struct FaceRequest {
    std::mutex mutex;                        ///< guards every field below but the atomics and `handled`
    std::string requestedPath;               ///< the path the instance follows now
    std::atomic<uint64_t> requests{0};       ///< changes of requestedPath so far
    uint64_t settledRequests = 0;            ///< the request whose outcome is known
    std::condition_variable settled;         ///< signalled when settledRequests moves
    std::shared_ptr<const FileFace> newest;  ///< a face made and not taken yet
    std::atomic<bool> fresh{false};          ///< newest holds a face not taken yet
    uint64_t handled = 0;                    ///< the last request the maker took up; its thread only
};

namespace {

/// Problems already logged, so that each distinct one (path, file version, reason) gets one line.
constexpr std::size_t rememberedProblems = 64;

/// A face made earlier, kept while any instance shows it, so that another instance
/// following the same file version takes it instead of making it again.
struct MadeFace {
    std::weak_ptr<const FileFace> face;   ///< the face, while some instance holds it
    hostfile::FileStamp stamp;            ///< the version of the file it was made from
};

/// The one face maker of the process.
class Maker {
public:
    ~Maker()
    {
        // Reached only when a host unloads the module with an instance still alive; the
        // thread is then told to stop and left, since joining here could hold the loader.
        if (thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
                progress.stop = true;
            }
            wake.notify_all();
            thread.detach();
        }
    }

    void add(const std::shared_ptr<FaceRequest>& request)
    {
        std::lock_guard<std::mutex> life(lifecycle);
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            nudged = true;
        }
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
        wake.notify_all();
    }

    void remove(const FaceRequest* request)
    {
        std::lock_guard<std::mutex> life(lifecycle);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            requests.erase(std::remove_if(requests.begin(), requests.end(),
                                          [request](const std::shared_ptr<FaceRequest>& each) {
                                              return each.get() == request;
                                          }),
                           requests.end());
            if (building == request)
                progress.stop = true;
            last = requests.empty();
            stopping = last;
        }
        if (!last || !thread.joinable())
            return;
        wake.notify_all();
        thread.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
        made.clear();
    }

    /// A request changed: stops the face being made for it and looks again at once.
    void changed(const FaceRequest* request)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (building == request)
                progress.stop = true;
            nudged = true;
        }
        wake.notify_all();
    }

    bool running()
    {
        std::lock_guard<std::mutex> life(lifecycle);
        return thread.joinable();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            std::shared_ptr<FaceRequest> job = nextJob();
            if (job == nullptr) {
                wake.wait(lock, [this] { return stopping || nudged; });
                nudged = false;
                continue;
            }
            building = job.get();
            progress.stop = false;
            lock.unlock();
            serve(*job);
            lock.lock();
            building = nullptr;
        }
    }

    /// A request not taken up since it last changed, oldest instance first. Holds the lock.
    std::shared_ptr<FaceRequest> nextJob()
    {
        for (const std::shared_ptr<FaceRequest>& request : requests) {
            if (request->requests.load() != request->handled)
                return request;
        }
        return nullptr;
    }

    /// Makes (or shares) the face of one request and hands it over.
    void serve(FaceRequest& request)
    {
        std::string path;
        uint64_t serving = 0;
        {
            std::lock_guard<std::mutex> lock(request.mutex);
            path = request.requestedPath;
            serving = request.requests.load();
        }
        request.handled = serving;
        std::shared_ptr<const FileFace> face;
        if (!path.empty()) {
            face = sharedFace(path);
            if (face == nullptr) {
                const FaceFileOutcome outcome = makeOrRefuse(path);
                if (outcome.result == FaceFileResult::stopped)
                    return;   // the instance left or follows another path: nothing to hand over
                if (outcome.result == FaceFileResult::made) {
                    face = outcome.face;
                    gl::reportDiagnostic(madeLine(*outcome.face, outcome.seconds) + "\n");
                    rememberMade(outcome.face, outcome.stamp);
                } else {
                    logOnce(path, outcome.stamp, outcome.problem);
                }
            }
        }
        std::lock_guard<std::mutex> lock(request.mutex);
        if (request.requests.load() != serving)
            return;   // a newer path waits; this face is not shown
        if (face != nullptr) {
            request.newest = std::move(face);
            request.fresh.store(true, std::memory_order_release);
        }
        request.settledRequests = serving;
        request.settled.notify_all();
    }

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

    std::mutex lifecycle;                               ///< serialises starting and joining the thread
    std::mutex mutex;                                   ///< guards requests, building, stopping, nudged and progress.stop
    std::condition_variable wake;                       ///< wakes the thread early
    std::vector<std::shared_ptr<FaceRequest>> requests; ///< every following instance's request
    FaceRequest* building = nullptr;                    ///< the request whose face is being made, or null
    facegen::FaceBuildProgress progress;                ///< the running build's stop flag and count
    std::thread thread;                                 ///< the maker's thread, when running
    bool stopping = false;                              ///< the thread is to end
    bool nudged = false;                                ///< a request changed: look at once
    std::vector<MadeFace> made;                         ///< faces made, for sharing; its thread only
    std::deque<std::string> logged;                     ///< problems logged; its thread only
};

Maker& maker()
{
    static Maker instance;
    return instance;
}

} // namespace

FontFileSource::~FontFileSource()
{
    release();
}

void FontFileSource::release()
{
    if (request == nullptr)
        return;
    maker().remove(request.get());
    request.reset();
}

void FontFileSource::follow(const std::string& hostPath)
{
    // An empty path keeps the link, so that the frame which empties it never waits
    // for the thread; the thread ends with the last instance.
    if (hostPath.empty() && request == nullptr)
        return;
    const bool added = request == nullptr;
    if (added)
        request = std::make_shared<FaceRequest>();
    {
        std::lock_guard<std::mutex> lock(request->mutex);
        if (!added && request->requestedPath == hostPath)
            return;
        request->requestedPath = hostPath;
        request->requests.fetch_add(1);
        request->newest.reset();
        request->fresh.store(false, std::memory_order_relaxed);
        if (hostPath.empty())
            request->settledRequests = request->requests.load();
    }
    if (added)
        maker().add(request);
    else
        maker().changed(request.get());
}

std::shared_ptr<const FileFace> FontFileSource::takeNewFace()
{
    if (request == nullptr || !request->fresh.load(std::memory_order_acquire))
        return nullptr;
    std::unique_lock<std::mutex> lock(request->mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return nullptr;
    request->fresh.store(false, std::memory_order_relaxed);
    return std::move(request->newest);
}

bool FontFileSource::waitUntilSettled(std::chrono::milliseconds limit)
{
    if (request == nullptr)
        return true;
    std::unique_lock<std::mutex> lock(request->mutex);
    return request->settled.wait_for(lock, limit,
                                     [this] { return request->settledRequests == request->requests.load(); });
}

bool FontFileSource::makerRunning()
{
    return maker().running();
}

} // namespace fontfile
