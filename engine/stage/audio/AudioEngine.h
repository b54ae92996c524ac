#pragma once
// Music and sound effects without a sound device. Nothing is heard, but the
// state behaves as a device's would (one music track with a position, effects
// with handles that end after a nominal length) and every request is kept as a
// record, so the game's sound logic can be tested and watched on the timeline.
//
// Time passes only through `update`, which whoever owns the frame loop calls
// with real seconds (sound plays in real time, not on the game clock).

#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace stage {

template <class T>
class LazySingleton;

class AudioEngine {
    // The one instance is made by the form.
    friend class LazySingleton<AudioEngine>;

public:
    enum class RecordKind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        MusicVolume,
        EffectVolume,
    };

    // One request, as it was made (a pause with nothing playing is still recorded).
    struct Record {
        RecordKind kind = RecordKind::PlayMusic;
        std::string file;
        bool loop = false;
        unsigned handle = 0;  // the effect's handle; 0 for a missing file
        float pitch = 1;
        float pan = 0;
        float gain = 1;
        float volume = 0;  // the clamped volume of a volume record
    };

    // Gets the music changes that took effect: every play, and stop, pause and
    // resume when they changed what plays.
    using MusicListener = std::function<void(const Record&)>;

    static constexpr float kDefaultEffectSeconds = 1.0f;
    // The oldest records are dropped beyond this, so a long run stays small.
    static constexpr std::size_t kMaxRecords = 10000;

    static AudioEngine& get();
    // Back to the start-up state: no track, no effects, full volumes, empty log,
    // no listener, nothing preloaded.
    static void reset();

    void preloadBackgroundMusic(const std::string& file);
    // Replaces the current track, which restarts from 0 even if it is the same file.
    // A missing file stops the music.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The track's data stays loaded.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Continues at the position where the pause left it.
    void resumeBackgroundMusic();
    // A paused track is not playing.
    bool isBackgroundMusicPlaying() const { return !music_.file.empty() && !music_.paused; }
    bool isBackgroundMusicPaused() const { return !music_.file.empty() && music_.paused; }
    bool isBackgroundMusicLooping() const { return !music_.file.empty() && music_.loop; }
    // "" when no track is current.
    const std::string& getBackgroundMusic() const { return music_.file; }
    // Seconds played of the current track. Track lengths are unknown headless, so
    // the position only grows and a track that does not loop plays until stopped.
    double getBackgroundMusicPosition() const { return music_.position; }

    void preloadEffect(const std::string& file);
    // A handle above 0, or 0 when the file is missing (nothing plays).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned handle);
    void stopAllEffects();
    void pauseAllEffects();
    // Resumes what `pauseAllEffects` paused; effects that had ended stay gone.
    void resumeAllEffects();
    bool isEffectPlaying(unsigned handle) const;
    bool isEffectPaused(unsigned handle) const;
    // Effects that have not ended or been stopped, paused ones included.
    std::size_t getActiveEffectCount() const { return effects_.size(); }
    // How long a non-looping effect lasts (the real lengths are unknown headless).
    void setEffectSeconds(float seconds);

    // Clamped to 0..1; a value that is not a number is ignored (logged).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Advances the playing track and effects; non-looping effects that reach
    // their length end. Negative or non-finite steps are ignored.
    void update(float seconds);

    const std::deque<Record>& getLog() const { return log_; }
    void clearLog() { log_.clear(); }
    void setMusicListener(MusicListener listener) { musicListener_ = std::move(listener); }

private:
    struct Music {
        std::string file;
        bool loop = false;
        bool paused = false;
        double position = 0;
    };
    struct Effect {
        unsigned handle = 0;
        std::string file;
        bool loop = false;
        bool paused = false;
        double elapsed = 0;
    };

    AudioEngine() = default;
    // Loads (here: checks) a file once; a missing file is logged once per path.
    bool ensureLoaded(std::set<std::string>& loaded, const std::string& file);
    Record& record(RecordKind kind, const std::string& file = {});
    void musicChanged(const Record& change) const;
    const Effect* findEffect(unsigned handle) const;
    bool acceptVolume(float volume, const char* what) const;

    Music music_;
    std::vector<Effect> effects_;
    unsigned nextHandle_ = 1;
    float effectSeconds_ = kDefaultEffectSeconds;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> loadedMusic_;
    std::set<std::string> loadedEffects_;
    std::set<std::string> reportedMissing_;
    std::deque<Record> log_;
    MusicListener musicListener_;
};

}  // namespace stage
