/*
 * Keeps loaded exports in two tables, by file key and by armature name, both filled by install. An
 * asynchronous request is noted in requests_ and handed to the loader; its outcome comes back
 * through the game-thread queue and passes arrive, where a hold may delay it, then deliver and
 * applyOutcome, before the request's callback runs. Queued work carries a generation number
 * instead of a pointer to the manager, so current can tell whether the manager it was meant for
 * still exists.
 */
#include "stage/skeletal/ArmatureDataManager.h"

#include <filesystem>

#include "stage/base/GameThreadQueue.h"
#include "stage/base/Log.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/platform/FileUtils.h"
#include "stage/skeletal/ArmatureExportReader.h"

namespace stage {

namespace {

constexpr const char* kTag = "armature";

// Game-thread only. Completions queued for an instance that was destroyed since
// carry its generation and find no match, so they are dropped.
ArmatureDataManager* instance = nullptr;
// Only ever counts up, so a new instance never shares a number with an earlier one.
std::uint64_t lastGeneration = 0;

void logWarnings(const std::string& path, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings)
        STAGE_LOG_WARN(kTag, "armature export '%s': %s", path.c_str(), warning.c_str());
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::get() {
    if (instance == nullptr) instance = new ArmatureDataManager(++lastGeneration);
    return *instance;
}

void ArmatureDataManager::destroyInstance() {
    // The pointer is cleared before the destructor runs, so current finds no manager while this
    // one is being taken apart.
    delete std::exchange(instance, nullptr);
}

ArmatureDataManager::ArmatureDataManager(std::uint64_t generation) : generation_(generation) {}

ArmatureDataManager::~ArmatureDataManager() = default;

std::string ArmatureDataManager::keyOf(const std::string& path) {
    // Different spellings of one file must share a key: full paths ending in a/../b and b come out
    // the same.
    return std::filesystem::path(FileUtils::get().fullPathForFilename(path))
        .lexically_normal()
        .generic_string();
}

// --- synchronous loading ------------------------------------------------------------

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    const std::string key = keyOf(path);
    // Checked before the disk, so an export already loaded counts as a success even if its file
    // has gone since.
    if (auto it = files_.find(key); it != files_.end()) {
        loadMissingSheets(it->second.sheets);
        return true;
    }
    FileUtils& files = FileUtils::get();
    if (!files.isFileExist(path)) {
        STAGE_LOG_WARN(kTag, "armature export '%s' is missing", path.c_str());
        return false;
    }
    ArmatureExportReader::Result result = ArmatureExportReader::read(files.getStringFromFile(path), path);
    // Comes before the check for data, so a refused export has its warnings logged too.
    logWarnings(path, result.warnings);
    if (!result.data) {
        STAGE_LOG_WARN(kTag, "armature export '%s' cannot be used: %s", path.c_str(), result.error.c_str());
        return false;
    }
    install(key, path, std::move(*result.data));
    return true;
}

void ArmatureDataManager::install(const std::string& key, const std::string& path, ArmatureFileData data) {
    LoadedFile& file = files_[key];
    file.sheets = std::move(data.sheets);
    for (ArmatureData& armature : data.armatures) {
        // A copy, because the armature is moved from below while its name is still needed for the
        // file's list.
        const std::string name = armature.name;
        if (auto it = armatures_.find(name); it != armatures_.end() && it->second.fileKey != key)
            STAGE_LOG_WARN(kTag, "armature '%s' of '%s' replaces the one loaded before", name.c_str(),
                           path.c_str());
        armatures_[name] = {std::make_shared<const ArmatureData>(std::move(armature)), key};
        file.armatures.push_back(name);
    }
    loadMissingSheets(file.sheets);
}

void ArmatureDataManager::loadMissingSheets(const std::vector<std::string>& sheets) {
    SpriteFrameCache& cache = SpriteFrameCache::get();
    for (const std::string& sheet : sheets)
        if (!cache.isSpriteFramesWithFileLoaded(sheet)) cache.addSpriteFramesWithFile(sheet);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto it = files_.find(keyOf(path));
    if (it == files_.end()) return;
    for (const std::string& name : it->second.armatures) {
        auto owned = armatures_.find(name);
        // Only entries this file still owns go. If A and then B brought the same name, the entry
        // carries B's key, and removing A leaves it in place.
        if (owned != armatures_.end() && owned->second.fileKey == it->first) armatures_.erase(owned);
    }
    files_.erase(it);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& path) const {
    return files_.count(keyOf(path)) > 0;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.data;
}

float ArmatureDataManager::getProgress() const {
    // The value can fall again: 2 of 2 is 1, and a third request makes it 2/3 until that one is
    // delivered.
    if (requested_ == 0 || finished_ >= requested_) return 1.0f;
    return static_cast<float>(finished_) / static_cast<float>(requested_);
}

// --- asynchronous loading -------------------------------------------------------------

ArmatureFileLoader& ArmatureDataManager::loader() {
    if (!loader_) {
        const std::uint64_t generation = generation_;
        // The loader is made at the first asynchronous request. The handler captures just the
        // number, so a late outcome never reaches through a dangling manager pointer.
        loader_ = std::make_unique<ArmatureFileLoader>(
            [generation](std::shared_ptr<Outcome> outcome) { post(generation, std::move(outcome), -1); });
    }
    return *loader_;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& path, Ref* target,
                                                   LoadCallback callback) {
    const std::uint64_t id = ++nextRequest_;
    Request request;
    request.path = path;
    request.key = keyOf(path);
    request.target = target;
    request.callback = std::move(callback);
    // Decided here rather than on the loader thread: the missing file is then
    // logged on the game thread, and an export loaded before is not read again.
    request.missing = !FileUtils::get().isFileExist(path);
    // Must be worked out before the request is moved into the map. It is false for a missing or
    // already loaded export, cases that applyOutcome settles without parsed data.
    const bool read = !request.missing && files_.count(request.key) == 0;
    requests_.emplace(id, std::move(request));
    ++requested_;
    // Every request goes through the loader, so completions keep the order of the requests.
    loader().enqueue({id, path, read});
}

// framesToWait −1 marks the arrival from the loader; 0 delivers at this drain.
void ArmatureDataManager::post(std::uint64_t generation, std::shared_ptr<Outcome> outcome, int framesToWait) {
    GameThreadQueue::get().post([generation, outcome = std::move(outcome), framesToWait]() mutable {
        if (framesToWait < 0) {
            arrive(generation, std::move(outcome));
        } else if (framesToWait > 0) {
            // Each round through the queue uses up one frame of the wait.
            post(generation, std::move(outcome), framesToWait - 1);
        } else if (ArmatureDataManager* manager = current(generation)) {
            manager->deliver(*outcome);
        }
    });
}

void ArmatureDataManager::arrive(std::uint64_t generation, std::shared_ptr<Outcome> outcome) {
    ArmatureDataManager* manager = current(generation);
    if (manager == nullptr) return;
    // The hold is read once, on arrival; changing it later does not affect outcomes already held
    // or counting down.
    if (manager->holdFrames_ == kHoldUntilReleased) {
        manager->held_.push_back(std::move(outcome));
        return;
    }
    if (manager->holdFrames_ > 0) {
        // With a hold of 2 this posts 1, the next drain posts 0 and the one after delivers, two
        // frames after arrival.
        post(generation, std::move(outcome), manager->holdFrames_ - 1);
        return;
    }
    manager->deliver(*outcome);
}

ArmatureDataManager* ArmatureDataManager::current(std::uint64_t generation) {
    return instance != nullptr && instance->generation_ == generation ? instance : nullptr;
}

void ArmatureDataManager::releaseHeldCompletions() {
    std::vector<std::shared_ptr<Outcome>> released;
    released.swap(held_);
    // Posting with 0 goes past arrive, so a hold that is still set does not catch these outcomes
    // again.
    for (auto& outcome : released)
        post(generation_, std::move(outcome), 0);
}

void ArmatureDataManager::waitForLoader() {
    // Without a loader no asynchronous request has been made, so there is nothing to wait for.
    if (loader_) loader_->waitUntilIdle();
}

void ArmatureDataManager::deliver(const Outcome& outcome) {
    auto it = requests_.find(outcome.request);
    if (it == requests_.end()) return;
    // Moved out first: the callback may make new requests or even destroy the manager.
    Request request = std::move(it->second);
    requests_.erase(it);
    applyOutcome(request, outcome);
    // Counted before the callback, whose progress therefore includes its own request: the third of
    // four gets 0.75.
    ++finished_;
    const float progress =
        finished_ >= requested_ ? 1.0f : static_cast<float>(finished_) / static_cast<float>(requested_);
    // Must stay the last step, as the manager may be gone afterwards. The local request keeps the
    // target retained until the callback has returned.
    if (request.callback) request.callback(progress);
}

void ArmatureDataManager::applyOutcome(const Request& request, const Outcome& outcome) {
    const char* path = request.path.c_str();
    // Settled when the request was made; a file that has appeared since is not picked up.
    if (request.missing) {
        STAGE_LOG_WARN(kTag, "armature export '%s' is missing; its request counts as finished", path);
        return;
    }
    if (!outcome.wasRead) {
        // Loaded when requested; removed since, it is read again here rather than lost.
        if (files_.count(request.key) == 0) addArmatureFileInfo(request.path);
        return;
    }
    logWarnings(request.path, outcome.parsed.warnings);
    if (!outcome.parsed.data) {
        STAGE_LOG_WARN(kTag, "armature export '%s' cannot be used: %s; its request counts as finished", path,
                       outcome.parsed.error.c_str());
        return;
    }
    // A duplicate request, or a synchronous add while this one was in flight, found it loaded.
    if (files_.count(request.key) > 0) {
        // The fresh parse is dropped in favour of the installed data, and just the sheets no
        // longer cached are loaded.
        loadMissingSheets(files_[request.key].sheets);
        return;
    }
    install(request.key, request.path, *outcome.parsed.data);
}

}  // namespace stage
