/*
 * Plays sounds by id, either directly through the audio engine or through a queue drained once a
 * frame. A request that is neither looping nor immediate only marks its id as pending. The drain,
 * playSoundInArray, adds the frame's time to the ids' counters, starts pending ids whose gap has
 * passed, and then empties the queue. The file table has to be filled by preload first, because
 * ids without an entry are refused.
 */
#include "app/KXGameSound.h"

#include "app/KXGameSoundFiles.h"
#include "app/KXSoundPlayer.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/core/Node.h"

namespace {

constexpr const char* kTag = "sound";
constexpr int kPlayerZOrder = -1000;
// The scan stops once more than this many queued plays started in one frame.
constexpr int kMaxPlaysBeforeStop = 5;

stage::AudioEngine& audio() {
    return stage::AudioEngine::get();
}

}  // namespace

bool KXGameSound::init() {
    preload();
    return true;
}

void KXGameSound::preload() {
    initTimesCount();
    initSoundArray();
    audio().preloadBackgroundMusic(kDefaultRunMusic);
    for (const SoundFile& entry : kSoundFiles)
        files[entry.id] = entry.path;
    for (const auto& [id, file] : files) {
        // The same test splits music from effects in playEffectById, so each file is preloaded for
        // the channel that will play it.
        if (isMusicSoundId(id)) {
            audio().preloadBackgroundMusic(file);
        } else {
            audio().preloadEffect(file);
        }
    }
}

bool KXGameSound::isValidId(int id, const char* what) {
    if (id >= 0 && id < kSoundIdCount) return true;
    STAGE_LOG_WARN(kTag, "%s: sound id %d is outside 0..%d, ignored", what, id, kSoundIdCount - 1);
    return false;
}

unsigned KXGameSound::playEffectById(int id, bool loop, bool immediate) {
    // Either flag alone is enough to bypass the queue.
    if (!loop && !immediate) {
        addSoundToArray(id);
        return 0;
    }
    if (!isValidId(id, "play")) return 0;
    const auto file = files.find(id);
    if (file == files.end()) {
        STAGE_LOG_WARN(kTag, "play: sound id %d has no file, ignored", id);
        return 0;
    }
    if (isMusicSoundId(id)) {
        audio().playBackgroundMusic(file->second, loop);
        return 0;
    }
    return audio().playEffect(file->second, loop, 1.0f, 0.0f, 1.0f);
}

void KXGameSound::addSoundToArray(int id) {
    if (!isValidId(id, "queue")) return;
    if (files.find(id) == files.end()) {
        STAGE_LOG_WARN(kTag, "queue: sound id %d has no file, ignored", id);
        return;
    }
    SoundQueueEntry& entry = queue[id];
    // With mostPending 1 the first request passes (0 + 1 is not above 1) and a second is refused
    // (1 + 1 is).
    if (static_cast<int>(entry.pending) + 1 > entry.mostPending) return;
    ++entry.pending;
}

void KXGameSound::playSoundInArray(float dt) {
    updateTimesCount(dt);
    for (int id = 0; id < kSoundIdCount; ++id) {
        SoundQueueEntry& entry = queue[id];
        for (unsigned i = 0; i < entry.pending; ++i) {
            if (elapsedMs[id] < static_cast<float>(entry.gapMs)) break;
            elapsedMs[id] = 0;
            // Immediate must be true here; otherwise the play would go back into the queue instead
            // of sounding.
            playEffectById(id, false, true);
            ++playsThisFrame;
        }
        // Ids are scanned upwards, so low ids win: once a sixth play has started, the pending
        // higher ids are dropped.
        if (playsThisFrame > kMaxPlaysBeforeStop) break;
    }
    // What was too early, or not reached, is dropped: nothing carries over.
    initSoundArray();
}

void KXGameSound::updateTimesCount(float dt) {
    // Ids that are not pending age too; a dt of 0.016 adds 16 ms to each counter.
    for (float& elapsed : elapsedMs)
        elapsed += dt * 1000;
}

void KXGameSound::initTimesCount() {
    // Counting from zero means that even an id's first queued play needs 200 ms of drained time
    // before it.
    for (float& elapsed : elapsedMs)
        elapsed = 0;
}

void KXGameSound::initSoundArray() {
    playsThisFrame = 0;
    for (int id = 0; id < kSoundIdCount; ++id)
        initSoundData(id);
}

void KXGameSound::initSoundData(int id) {
    if (!isValidId(id, "reset")) return;
    // Restores the limit and the gap along with the pending count, so a different value set for
    // one id would not outlast the next drain.
    queue[id] = SoundQueueEntry{0, 1, 200};
}

void KXGameSound::playBackgroundMusic(const char* file, bool loop) {
    if (file == nullptr) {
        STAGE_LOG_WARN(kTag, "play music: no file given, ignored");
        return;
    }
    audio().playBackgroundMusic(file, loop);
}

void KXGameSound::playBackgroundMusic() {
    playBackgroundMusic(kDefaultRunMusic, true);
}

void KXGameSound::stopBackgroundMusic() {
    audio().stopBackgroundMusic();
}

void KXGameSound::stopAllEffects() {
    audio().stopAllEffects();
}

void KXGameSound::setMusicVolume(float volume) {
    audio().setBackgroundMusicVolume(volume);
}

void KXGameSound::setSoundVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void KXGameSound::initPlayer(stage::Node* scene) {
    if (scene == nullptr) {
        STAGE_LOG_WARN(kTag, "no scene to put the sound player in");
        return;
    }
    player = KXSoundPlayer::create();
    if (player == nullptr) return;
    player->start();
    scene->addChild(player, kPlayerZOrder);
}
