#pragma once
// The game's sound service: every sound is asked for by SOUND_ID. Music starts at
// once; effects go through an Event Queue that the scene's KXSoundPlayer drains
// once a frame, so one id sounds at most once per 200 ms of game clock and at
// most six queued effects start in one frame. Plays that come too early, or
// beyond the sixth, are dropped rather than delayed.

#include <map>
#include <string>

#include "app/SoundId.h"
#include "stage/base/LazySingleton.h"

namespace stage {
class Node;
}
class KXSoundPlayer;

// One id's place in the queue.
struct SoundQueueEntry {
    unsigned pending = 0;  // plays of the id waiting in this frame
    int mostPending = 1;
    int gapMs = 200;  // game-clock milliseconds between two queued plays
};

class KXGameSound {
    // The one instance is made by the form.
    friend class stage::LazySingleton<KXGameSound>;

public:
    // Made (and every file preloaded) on the first call; lives until GameServices resets it.
    static KXGameSound* sharedEngine() { return &stage::LazySingleton<KXGameSound>::get(); }
    // Drops the instance, so the next sharedEngine starts with fresh counters.
    static void resetForTests() { stage::LazySingleton<KXGameSound>::destroy(); }

    virtual ~KXGameSound() = default;

    bool init();
    void preload();

    // Loop and immediate both false (nearly every effect of the game): queued.
    // Otherwise at once: ids 1..7 as background music, the others as effects.
    // Returns the effect's handle (0 for music, for a queued play and for an id
    // without a file); no caller uses it.
    unsigned playEffectById(int id, bool loop, bool immediate);
    // One pending play per id: a second request in the same frame is ignored.
    void addSoundToArray(int id);
    // The per-frame drain; dt in game-clock seconds.
    void playSoundInArray(float dt);
    void updateTimesCount(float dt);
    void initTimesCount();
    void initSoundArray();
    void initSoundData(int id);

    void playBackgroundMusic(const char* file, bool loop);
    // The default run music, looping.
    void playBackgroundMusic();
    // The music's data stays loaded.
    void stopBackgroundMusic();
    // Queued effects stay queued.
    void stopAllEffects();
    // 0 to 1 (the saved percent ÷ 100).
    void setMusicVolume(float volume);
    void setSoundVolume(float volume);

    // Puts a started KXSoundPlayer into the scene at z -1000; the scene owns it.
    void initPlayer(stage::Node* scene);

private:
    KXGameSound() = default;
    static bool isValidId(int id, const char* what);

    float elapsedMs[kSoundIdCount] = {};
    SoundQueueEntry queue[kSoundIdCount];
    KXSoundPlayer* player = nullptr;  // not owned: the scene holds it
    int playsThisFrame = 0;
    std::map<int, std::string> files;
};
