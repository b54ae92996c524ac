#pragma once
// A particle emitter made from a particle list, simulated without drawing: it
// emits at a steady rate for its duration (or forever), each particle lives its
// own life, and the node knows when it is done. Its random draws come from a
// small generator of its own, so the game's random stream never moves.
//
// The simulation runs in the node's own per-frame update, armed on every enter:
// it is frozen with its tree, and a system cleaned up and added again runs again.
// A finite system finishes once its emitter has stopped and the longest possible
// life (life + variance) has passed since, by which time every particle it emitted
// is gone; with auto-remove on, it then leaves its parent with cleanup.

#include <cstdint>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/platform/PropertyList.h"

namespace stage {

// The emitter values of a particle list.
struct ParticleConfig {
    // Seconds of emission; negative (−1 in the lists) emits forever.
    float duration = 0;
    float life = 0;
    // The life of one particle is drawn from life ± lifeVariance.
    float lifeVariance = 0;
    // The most particles alive at once.
    int maxParticles = 0;
    // Kept for a renderer's rough picture: 0 gravity, 1 radius (not simulated).
    int emitterType = 0;
    // Relative to the list's folder, as the list names it; resolved in `ParticleSystem::getTextureFile`.
    std::string textureFileName;
    Vec2 sourcePositionVariance;
    float speed = 0;
    float speedVariance = 0;
    // Degrees, counter-clockwise from the x axis.
    float angle = 0;
    float angleVariance = 0;
    float startParticleSize = 0;

    bool emitsForever() const { return duration < 0; }
    // Particles per second that keep `maxParticles` alive: maxParticles ÷ life.
    float naturalEmissionRate() const;
    float longestLife() const { return life + lifeVariance; }

    // Reads the values of a particle list's root dictionary; absent keys keep
    // their defaults and out-of-range values are brought back into range (logged).
    static ParticleConfig fromPropertyList(const PlistValue& root, const std::string& listName);
};

// One live particle, in the system's own node space.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float timeToLive = 0;
    float life = 0;
    float size = 0;
};

class ParticleSystem : public Node {
public:
    // A missing or damaged list is logged and gives an empty system that never
    // emits, so a burst that cannot be shown costs nothing and never crashes.
    // Public so that `createObject` can build it; game code calls `create`.
    ParticleSystem() = default;
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config);

    // No new particles; the live ones finish their lives.
    void stopSystem();
    // Drops the live particles and starts a new emission from its beginning.
    void resetSystem();
    // The emitter is running (false once the duration is over or after a stop).
    bool isActive() const { return active_; }
    // Emitter stopped, no particle left and the longest life passed since the stop.
    bool isFinished() const;

    float getEmissionRate() const { return emissionRate_; }
    // Negative rates are taken as 0.
    void setEmissionRate(float perSecond);
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    // Off by default: a finished system stays with its parent unless asked.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // What a renderer reads.
    const ParticleConfig& getConfig() const { return config_; }
    const std::string& getListFile() const { return listFile_; }
    // The particle picture resolved against the list's folder ("" when the list names none).
    std::string getTextureFile() const;
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    // Game seconds since the last reset (or creation) that the system has run.
    double getElapsed() const { return elapsed_; }
    // Particles emitted since the last reset (or creation).
    std::uint64_t getEmittedCount() const { return emitted_; }

    void onEnter() override;
    void update(float dt) override;

private:
    void ageParticles(float dt);
    // Emits over `window` seconds, which closed `afterWindow` seconds before the frame ended.
    void emit(float window, float afterWindow);
    void spawnParticle(float ageAlready);
    void removeIfFinished();
    // Uniform in [−1, 1].
    float nextSigned();

    ParticleConfig config_;
    std::string listFile_;
    std::vector<Particle> particles_;
    float emissionRate_ = 0;
    double elapsed_ = 0;
    // Time carried towards the next emission.
    double emitCarry_ = 0;
    // When the emitter stopped, in the elapsed time of the system.
    double stoppedAt_ = 0;
    std::uint64_t emitted_ = 0;
    std::uint32_t randomState_ = 0x9E3779B9u;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
};

}  // namespace stage
