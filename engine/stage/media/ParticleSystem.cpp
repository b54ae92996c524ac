/*
 * Simulates a particle emitter on the CPU: it reads a configuration, then ages, emits and retires
 * particles once per frame. Each update advances the clock, ages the existing particles, emits new
 * ones for the part of the frame in which the emitter ran, and finally checks whether the system
 * is done. `elapsed_`, `emitCarry_` and `stoppedAt_` tie these steps together, so births and the
 * end of emission fall at their proper times inside a frame, not on its edges. Loading from a file
 * or from a ready configuration ends in the same initialisation and reset.
 */
#include "stage/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "particles";
// Float frame times summed over a burst land a hair short of exact multiples.
constexpr double kTimeSlack = 1e-6;

float readFloat(const PlistValue& root, const char* key, float fallback) {
    const PlistValue* value = root.find(key);
    return value ? value->asFloat() : fallback;
}

std::uint32_t seedFor(const std::string& name) {
    // FNV-1a: every list gets its own repeatable stream.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Zero is a fixed point of the xorshift generator, which would then return the same value
    // forever, so it is swapped for a nonzero seed.
    return hash == 0 ? 0x9E3779B9u : hash;
}

}  // namespace

float ParticleConfig::naturalEmissionRate() const {
    // Guards the division; a rate of 0 emits nothing. Otherwise 100 particles living 2 seconds
    // give 50 per second.
    if (life <= 0 || maxParticles <= 0) return 0;
    return static_cast<float>(maxParticles) / life;
}

ParticleConfig ParticleConfig::fromPropertyList(const PlistValue& root, const std::string& listName) {
    ParticleConfig config;
    config.duration = readFloat(root, "duration", config.duration);
    config.life = readFloat(root, "particleLifespan", config.life);
    config.lifeVariance = readFloat(root, "particleLifespanVariance", config.lifeVariance);
    if (const PlistValue* max = root.find("maxParticles")) config.maxParticles = max->asInt();
    if (const PlistValue* type = root.find("emitterType")) config.emitterType = type->asInt();
    if (const PlistValue* texture = root.find("textureFileName"))
        config.textureFileName = texture->asString();
    config.sourcePositionVariance =
        Vec2(readFloat(root, "sourcePositionVariancex", 0), readFloat(root, "sourcePositionVariancey", 0));
    config.speed = readFloat(root, "speed", config.speed);
    config.speedVariance = readFloat(root, "speedVariance", config.speedVariance);
    config.angle = readFloat(root, "angle", config.angle);
    config.angleVariance = readFloat(root, "angleVariance", config.angleVariance);
    config.startParticleSize = readFloat(root, "startParticleSize", config.startParticleSize);

    if (config.maxParticles < 0) {
        STAGE_LOG_WARN(kTag, "'%s': maxParticles %d is negative; taken as 0", listName.c_str(),
                       config.maxParticles);
        config.maxParticles = 0;
    }
    if (config.life < 0) {
        STAGE_LOG_WARN(kTag, "'%s': particleLifespan %g is negative; taken as 0", listName.c_str(),
                       config.life);
        config.life = 0;
    }
    // The draw is symmetric, so the sign has no use, and a positive value keeps `longestLife` an
    // upper bound.
    config.lifeVariance = std::fabs(config.lifeVariance);
    if (config.life <= 0 && config.maxParticles > 0)
        STAGE_LOG_WARN(kTag, "'%s': particles without a life; the system emits nothing", listName.c_str());
    return config;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createObject<ParticleSystem>(&ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    return createObject<ParticleSystem>(&ParticleSystem::initWithConfig, config);
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    listFile_ = plistFile;
    // Seeded from the file name, so the same list gives the same random sequence in every new
    // system.
    randomState_ = seedFor(plistFile);
    std::optional<PlistValue> list = loadPropertyList(plistFile);
    if (!list || !list->isDict()) {
        // loadPropertyList has logged a missing or damaged file already.
        if (list) STAGE_LOG_WARN(kTag, "particle list '%s' has no dictionary at its root", plistFile.c_str());
        STAGE_LOG_WARN(kTag, "particle list '%s' unusable; the system stays empty", plistFile.c_str());
        ParticleConfig empty;
        const bool ok = initWithConfig(empty);
        // Must follow the initialisation, whose reset switches the emitter on. With nothing
        // emitted, the system then counts as finished at once.
        active_ = false;
        return ok;
    }
    return initWithConfig(ParticleConfig::fromPropertyList(*list, plistFile));
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    config_ = config;
    // Repeats the range checks of `fromPropertyList`, because a configuration built in code does
    // not pass through it.
    config_.maxParticles = std::max(config_.maxParticles, 0);
    config_.life = std::max(config_.life, 0.0f);
    config_.lifeVariance = std::fabs(config_.lifeVariance);
    emissionRate_ = config_.naturalEmissionRate();
    // Capped so that a huge maximum does not claim memory up front; the vector still grows past
    // 4096 when needed.
    particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 4096)));
    resetSystem();
    return true;
}

void ParticleSystem::stopSystem() {
    // A repeated stop must not move `stoppedAt_`, which would put off the finish.
    if (!active_) return;
    active_ = false;
    stoppedAt_ = elapsed_;
    emitCarry_ = 0;
}

void ParticleSystem::resetSystem() {
    // The random state and the emission rate are left alone, so a restarted system keeps a changed
    // rate and continues its random sequence.
    active_ = true;
    elapsed_ = 0;
    emitCarry_ = 0;
    stoppedAt_ = 0;
    emitted_ = 0;
    particles_.clear();
}

bool ParticleSystem::isFinished() const {
    if (active_ || !particles_.empty()) return false;
    // Without a single emission there is no life to wait for.
    if (emitted_ == 0) return true;
    return elapsed_ + kTimeSlack >= stoppedAt_ + config_.longestLife();
}

void ParticleSystem::setEmissionRate(float perSecond) {
    emissionRate_ = std::max(perSecond, 0.0f);
}

std::string ParticleSystem::getTextureFile() const {
    if (config_.textureFileName.empty()) return "";
    return FileUtils::get().fullPathFromRelativeFile(config_.textureFileName, listFile_);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A cleanup on leaving dropped the update; every entry arms it again.
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // Finishing removes the system from its parent, which may hold the last reference.
    RefPtr<ParticleSystem> keepAlive(this);
    const double before = elapsed_;
    elapsed_ += dt;
    // Ageing comes before emission because new particles are created with their age within this
    // frame already applied; the other order would age them twice.
    ageParticles(dt);
    if (active_) {
        double window = dt;
        const bool durationOver = !config_.emitsForever() && elapsed_ + kTimeSlack >= config_.duration;
        // Emission covers only the part of the frame before the duration ran out. With duration 1,
        // `before` 0.9 and dt 0.25, the window is 0.1 and the remaining 0.15 is added to the new
        // particles' ages.
        if (durationOver) window = std::max(0.0, static_cast<double>(config_.duration) - before);
        emit(static_cast<float>(window), static_cast<float>(dt - window));
        if (durationOver) {
            active_ = false;
            // The exact end is stored, not the frame's end, so the finish time does not depend on
            // the frame length.
            stoppedAt_ = config_.duration;
        }
    }
    // Whatever float rounding kept alive past the longest life is gone by now.
    if (!active_ && elapsed_ + kTimeSlack >= stoppedAt_ + config_.longestLife()) particles_.clear();
    removeIfFinished();
}

void ParticleSystem::ageParticles(float dt) {
    // Only type 0 moves its particles; other types just age where they were born.
    const bool moves = config_.emitterType == 0;
    for (Particle& particle : particles_) {
        particle.timeToLive -= dt;
        if (moves) particle.position += particle.velocity * dt;
    }
    // With the slack, a particle dying at the instant its successor is due frees its slot in time.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= kTimeSlack; });
}

void ParticleSystem::emit(float window, float afterWindow) {
    if (emissionRate_ <= 0) return;
    const auto capacity = static_cast<std::size_t>(config_.maxParticles);
    const double period = 1.0 / emissionRate_;
    emitCarry_ += window;
    // Keeping at most one period of carry lets a single particle appear promptly once a slot
    // frees.
    if (particles_.size() >= capacity) {
        // Full: the next particle waits for a free slot, without a catch-up burst later.
        emitCarry_ = std::min(emitCarry_, period);
        return;
    }
    // At 10 per second with 0.25 carried, two particles are born, aged 0.15 and 0.05 at the
    // window's end, and 0.05 stays for the next frame. The slack lets a carry that rounding left
    // just under a period still count.
    while (particles_.size() < capacity && emitCarry_ + kTimeSlack >= period) {
        emitCarry_ -= period;
        // The particle was born `emitCarry_` before the window closed.
        spawnParticle(static_cast<float>(std::max(emitCarry_, 0.0)) + afterWindow);
    }
}

void ParticleSystem::spawnParticle(float ageAlready) {
    ++emitted_;
    Particle particle;
    // Each particle takes five draws even where a variance is 0. Adding, dropping or reordering
    // draws changes the look of every particle after it.
    particle.life = std::max(0.0f, config_.life + config_.lifeVariance * nextSigned());
    particle.timeToLive = particle.life - ageAlready;
    const float speed = config_.speed + config_.speedVariance * nextSigned();
    const float angle = config_.angle + config_.angleVariance * nextSigned();
    particle.velocity = Vec2::forAngleDegrees(angle) * speed;
    particle.position = Vec2(config_.sourcePositionVariance.x * nextSigned(),
                             config_.sourcePositionVariance.y * nextSigned());
    // Moves the particle along the path it has covered since its birth within the frame, so a long
    // frame spreads its particles out instead of stacking them.
    if (config_.emitterType == 0) particle.position += particle.velocity * ageAlready;
    particle.size = config_.startParticleSize;
    // A particle whose life ended within the frame is not stored, yet it has been counted as
    // emitted.
    if (particle.timeToLive > kTimeSlack) particles_.push_back(particle);
}

void ParticleSystem::removeIfFinished() {
    // Without a parent there is nothing to leave; the check runs again on the next update.
    if (!autoRemoveOnFinish_ || getParent() == nullptr || !isFinished()) return;
    removeFromParent(true);
}

float ParticleSystem::nextSigned() {
    // xorshift32: small, fast and independent of every other generator.
    std::uint32_t x = randomState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    // Scales the 32-bit state to 0..1 and then to −1..1, so a state near the middle of the range
    // gives about 0.
    return static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
}

}  // namespace stage
