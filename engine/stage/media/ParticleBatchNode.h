#pragma once
// A node that draws several particle systems of one picture together: its
// children are particle systems only, and their particles share its capacity.

#include <string>

#include "stage/core/Node.h"

namespace stage {

class ParticleSystem;

class ParticleBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 500;

    // Public so that `createObject` can build it; game code calls `create`.
    ParticleBatchNode() = default;
    static ParticleBatchNode* create(const std::string& textureFile, int capacity = kDefaultCapacity);
    bool initWithFile(const std::string& textureFile, int capacity);

    // Children other than particle systems are refused with a log line.
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

    const std::string& getTextureFile() const { return textureFile_; }
    int getCapacity() const { return capacity_; }
    // The particles alive in all the children together.
    std::size_t getParticleCount() const;

private:
    bool accepts(const Node* child) const;

    std::string textureFile_;
    int capacity_ = kDefaultCapacity;
};

}  // namespace stage
