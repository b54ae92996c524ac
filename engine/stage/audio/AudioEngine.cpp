/*
 * Simulates playback: play, stop, pause and resume requests change one music track and a list of
 * effects, and `update` moves their time forward. These requests are logged before it is known
 * whether they have an effect, while a volume is checked first and logged as clamped. Music
 * methods copy their record, change `music_` and only then call the listener, so it sees the new
 * state. An effect stays in `effects_` until it is stopped or `update` finds that its time is up.
 */
#include "stage/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {
namespace {

constexpr const char* kTag = "audio";

}  // namespace

AudioEngine& AudioEngine::get() {
    return LazySingleton<AudioEngine>::get();
}

// Handles from before a reset must not be used afterwards, because the numbering starts at 1
// again.
void AudioEngine::reset() {
    // In place, so references taken before a reset stay valid.
    get() = AudioEngine();
}

// Music and effects have separate `loaded` sets but share `reportedMissing_`, so a path missing as
// both is logged once. A missing file is not remembered as loaded: the next request looks for it
// again and can succeed.
bool AudioEngine::ensureLoaded(std::set<std::string>& loaded, const std::string& file) {
    if (loaded.count(file) != 0) return true;
    if (!file.empty() && FileUtils::get().isFileExist(file)) {
        loaded.insert(file);
        return true;
    }
    if (reportedMissing_.insert(file).second)
        STAGE_LOG_WARN(kTag, "sound file '%s' not found: it stays silent", file.c_str());
    return false;
}

// The returned reference points into `log_`, where a later request may drop the entry. Callers
// therefore fill it in at once and copy it before calling the listener.
AudioEngine::Record& AudioEngine::record(RecordKind kind, const std::string& file) {
    if (log_.size() >= kMaxRecords) log_.pop_front();
    Record& entry = log_.emplace_back();
    entry.kind = kind;
    entry.file = file;
    return entry;
}

void AudioEngine::musicChanged(const Record& change) const {
    // Copies: the listener may make requests of its own, or replace itself.
    const MusicListener listener = musicListener_;
    const Record copy = change;
    if (listener) listener(copy);
}

// Music

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record(RecordKind::PreloadMusic, file);
    ensureLoaded(loadedMusic_, file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Record& entry = record(RecordKind::PlayMusic, file);
    entry.loop = loop;
    const Record change = entry;
    music_ = Music{};
    if (ensureLoaded(loadedMusic_, file)) {
        music_.file = file;
        music_.loop = loop;
    }
    // Also called when the file is missing: the listener then gets the play record while no track
    // is current.
    musicChanged(change);
}

void AudioEngine::stopBackgroundMusic() {
    // Taken before `music_` is cleared, so that the record still names the track.
    const Record change = record(RecordKind::StopMusic, music_.file);
    const bool hadTrack = !music_.file.empty();
    music_ = Music{};
    if (hadTrack) musicChanged(change);
}

void AudioEngine::pauseBackgroundMusic() {
    const Record change = record(RecordKind::PauseMusic, music_.file);
    // With no track, or one already paused, the request stays in the log but the listener is not
    // called.
    if (!isBackgroundMusicPlaying()) return;
    music_.paused = true;
    musicChanged(change);
}

void AudioEngine::resumeBackgroundMusic() {
    const Record change = record(RecordKind::ResumeMusic, music_.file);
    if (!isBackgroundMusicPaused()) return;
    music_.paused = false;
    musicChanged(change);
}

// Effects

void AudioEngine::preloadEffect(const std::string& file) {
    record(RecordKind::PreloadEffect, file);
    ensureLoaded(loadedEffects_, file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Record& entry = record(RecordKind::PlayEffect, file);
    entry.loop = loop;
    entry.pitch = pitch;
    entry.pan = pan;
    entry.gain = gain;
    // The record of a missing file keeps its default handle 0.
    if (!ensureLoaded(loadedEffects_, file)) return 0;

    const unsigned handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;  // 0 stays the "nothing plays" handle
    entry.handle = handle;
    Effect effect;
    effect.handle = handle;
    effect.file = file;
    effect.loop = loop;
    effects_.push_back(std::move(effect));
    return handle;
}

void AudioEngine::stopEffect(unsigned handle) {
    const Effect* effect = findEffect(handle);
    // The name is copied before the erase, which invalidates `effect`. An unknown handle is
    // recorded with an empty name and removes nothing.
    Record& entry = record(RecordKind::StopEffect, effect ? effect->file : std::string());
    entry.handle = handle;
    std::erase_if(effects_, [handle](const Effect& e) { return e.handle == handle; });
}

void AudioEngine::stopAllEffects() {
    record(RecordKind::StopAllEffects);
    effects_.clear();
}

void AudioEngine::pauseAllEffects() {
    record(RecordKind::PauseAllEffects);
    for (Effect& effect : effects_)
        effect.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record(RecordKind::ResumeAllEffects);
    for (Effect& effect : effects_)
        effect.paused = false;
}

const AudioEngine::Effect* AudioEngine::findEffect(unsigned handle) const {
    if (handle == 0) return nullptr;
    auto it = std::find_if(effects_.begin(), effects_.end(),
                           [handle](const Effect& e) { return e.handle == handle; });
    return it == effects_.end() ? nullptr : &*it;
}

bool AudioEngine::isEffectPlaying(unsigned handle) const {
    const Effect* effect = findEffect(handle);
    return effect != nullptr && !effect->paused;
}

bool AudioEngine::isEffectPaused(unsigned handle) const {
    const Effect* effect = findEffect(handle);
    return effect != nullptr && effect->paused;
}

void AudioEngine::setEffectSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        STAGE_LOG_WARN(kTag, "effect length %g ignored", static_cast<double>(seconds));
        return;
    }
    // Applies to running effects too, since `update` compares with the current value: one at 0.8 s
    // ends at the next step if this becomes 0.5.
    effectSeconds_ = seconds;
}

// Volumes

bool AudioEngine::acceptVolume(float volume, const char* what) const {
    // Clamping cannot bring NaN into range, as comparisons with it are false. Infinities pass here
    // and are clamped to 0 or 1.
    if (!std::isnan(volume)) return true;
    STAGE_LOG_WARN(kTag, "%s volume that is not a number ignored", what);
    return false;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    if (!acceptVolume(volume, "music")) return;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record(RecordKind::MusicVolume).volume = musicVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    if (!acceptVolume(volume, "effect")) return;
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record(RecordKind::EffectVolume).volume = effectsVolume_;
}

// Time

void AudioEngine::update(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    if (isBackgroundMusicPlaying()) music_.position += seconds;
    for (Effect& effect : effects_)
        if (!effect.paused) effect.elapsed += seconds;
    const double length = effectSeconds_;
    // With a length of 1 and steps of 0.5, an effect survives the first step and is removed in the
    // second, when it reaches exactly 1.
    std::erase_if(effects_, [length](const Effect& e) { return !e.loop && e.elapsed >= length; });
}

}  // namespace stage
