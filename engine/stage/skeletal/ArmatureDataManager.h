#pragma once
// The armature data of every loaded export, looked up by armature name when an
// armature is built. Exports are added synchronously or by an asynchronous
// request: the file is read and parsed on the loader thread, and the request's
// completion runs on the game thread between frames (at the start of a frame,
// with the other queued game-thread work), one completion per request.
//
// Progress of the asynchronous requests = finished ÷ all requests made so far,
// exactly 1 once every request has arrived. A duplicate request and a request
// for an export already loaded count like any other; a missing or unusable file
// is logged and counts as finished, so the progress still reaches 1.
//
// The loader thread reads through FileUtils: the asset root and the virtual files
// are set before requests are made and left alone while they are in flight.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/skeletal/ArmatureData.h"
#include "stage/skeletal/ArmatureFileLoader.h"

namespace stage {

class ArmatureDataManager {
public:
    using LoadCallback = std::function<void(float progress)>;
    // For `holdCompletions`: completions wait until `releaseHeldCompletions`.
    static constexpr int kHoldUntilReleased = -1;

    static ArmatureDataManager& get();
    // Frees every export and stops the loader thread; requests still pending are
    // dropped without a callback (their targets are released).
    static void destroyInstance();
    // The same, for tests and a fresh engine start.
    static void reset() { destroyInstance(); }

    // Reads the export and loads the sheet lists it names into the sprite-frame
    // cache. Adding a loaded export again only reloads those of its sheets that
    // are no longer in the cache. False (logged) when the file is missing or unusable.
    bool addArmatureFileInfo(const std::string& path);
    // `target` is retained until its completion has run; `callback` gets the progress.
    void addArmatureFileInfoAsync(const std::string& path, Ref* target, LoadCallback callback);
    // Forgets the armatures the export brought; its sheets stay in the frame cache
    // (the game removes them itself). Armatures already built keep working.
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileLoaded(const std::string& path) const;

    // Null when no loaded export has an armature of that name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;

    int getRequestCount() const { return requested_; }
    int getFinishedCount() const { return finished_; }
    // finished ÷ requested; 1 when nothing was requested.
    float getProgress() const;

    // --- test hooks -------------------------------------------------------------------
    // Completions that arrive from now on wait `frames` more frames before they run
    // (0, the default: at the first frame after the file was read), or, with
    // kHoldUntilReleased, until released.
    void holdCompletions(int frames) { holdFrames_ = frames; }
    // Held completions run at the next frame; the hold setting stays.
    void releaseHeldCompletions();
    std::size_t getHeldCompletionCount() const { return held_.size(); }
    // Blocks until the loader thread has read every request made so far, so that
    // their completions are queued for the next frame.
    void waitForLoader();

    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

private:
    struct LoadedFile {
        std::vector<std::string> armatures;
        std::vector<std::string> sheets;
    };
    struct OwnedArmature {
        std::shared_ptr<const ArmatureData> data;
        std::string fileKey;
    };
    struct Request {
        std::string path;
        std::string key;
        RefPtr<Ref> target;
        LoadCallback callback;
        bool missing = false;
    };
    using Outcome = ArmatureFileLoader::Outcome;

    explicit ArmatureDataManager(std::uint64_t generation);
    ~ArmatureDataManager();

    static std::string keyOf(const std::string& path);
    void install(const std::string& key, const std::string& path, ArmatureFileData data);
    static void loadMissingSheets(const std::vector<std::string>& sheets);

    // Game-thread side of a completion, in the order: arrival, optional hold, delivery.
    static void post(std::uint64_t generation, std::shared_ptr<Outcome> outcome, int framesToWait);
    static void arrive(std::uint64_t generation, std::shared_ptr<Outcome> outcome);
    static ArmatureDataManager* current(std::uint64_t generation);
    void deliver(const Outcome& outcome);
    void applyOutcome(const Request& request, const Outcome& outcome);
    ArmatureFileLoader& loader();

    std::uint64_t generation_;
    std::map<std::string, LoadedFile> files_;
    std::map<std::string, OwnedArmature> armatures_;
    std::map<std::uint64_t, Request> requests_;
    std::uint64_t nextRequest_ = 0;
    int requested_ = 0;
    int finished_ = 0;
    int holdFrames_ = 0;
    std::vector<std::shared_ptr<Outcome>> held_;
    // Last: destroyed (joined) first, so the thread never outlives what it posts from.
    std::unique_ptr<ArmatureFileLoader> loader_;
};

}  // namespace stage
