/*
 * Limits a node's children to particle systems and totals their live particles. Every `addChild`
 * overload asks the same check before passing the child on to `Node`, so a refused child is never
 * attached.
 */
#include "stage/media/ParticleBatchNode.h"

#include "stage/base/Log.h"
#include "stage/media/ParticleSystem.h"

namespace stage {

namespace {
constexpr const char* kTag = "particles";
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& textureFile, int capacity) {
    return createObject<ParticleBatchNode>(&ParticleBatchNode::initWithFile, textureFile, capacity);
}

bool ParticleBatchNode::initWithFile(const std::string& textureFile, int capacity) {
    if (!Node::init()) return false;
    textureFile_ = textureFile;
    // A capacity that is not positive is replaced instead of failing the creation, so the caller
    // still gets a node.
    if (capacity <= 0) {
        STAGE_LOG_WARN(kTag, "particle batch '%s': capacity %d; using %d", textureFile.c_str(), capacity,
                       kDefaultCapacity);
        capacity = kDefaultCapacity;
    }
    capacity_ = capacity;
    return true;
}

bool ParticleBatchNode::accepts(const Node* child) const {
    // Null is refused silently; only a real node of the wrong type is logged.
    if (child == nullptr) return false;
    if (dynamic_cast<const ParticleSystem*>(child) != nullptr) return true;
    STAGE_LOG_WARN(kTag, "particle batch '%s' holds particle systems only; child refused",
                   textureFile_.c_str());
    return false;
}

void ParticleBatchNode::addChild(Node* child) {
    if (accepts(child)) Node::addChild(child);
}

void ParticleBatchNode::addChild(Node* child, int zOrder) {
    if (accepts(child)) Node::addChild(child, zOrder);
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (accepts(child)) Node::addChild(child, zOrder, tag);
}

std::size_t ParticleBatchNode::getParticleCount() const {
    // Summed afresh on each call, because the systems gain and lose particles in their own
    // updates.
    std::size_t count = 0;
    for (const Node* child : getChildren())
        if (const auto* system = dynamic_cast<const ParticleSystem*>(child))
            count += system->getParticleCount();
    return count;
}

}  // namespace stage
