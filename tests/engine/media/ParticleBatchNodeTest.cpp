/*
 * Groups particle systems that share one texture under a batch node and sums their live particles.
 * Stopped systems wait as children until a reset fires one, and children of other types are
 * refused with a log line.
 */
#include "stage/media/ParticleBatchNode.h"

#include <gtest/gtest.h>

#include "stage/media/ParticleSystem.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

class ParticleBatchNodeTest : public testing::HeadlessEngine {};

// The emission rate follows from the config as maxParticles ÷ life: 25 ÷ 0.5 = 50 per second.
ParticleSystem* tapBurst() {
    ParticleConfig config;
    config.duration = 0.2f;
    config.life = 0.5f;
    config.maxParticles = 25;
    config.textureFileName = "d2.png";
    return ParticleSystem::createWithConfig(config);
}

TEST_F(ParticleBatchNodeTest, HoldsSeveralSystemsOverOneTextureAndCountsTheirParticles) {
    Scene* scene = Scene::create();
    runScene(scene);
    ParticleBatchNode* batch = ParticleBatchNode::create("clearEarth/lz/d2.png", 500);
    scene->addChild(batch, 100);
    for (int i = 0; i < 8; ++i) {
        ParticleSystem* system = tapBurst();
        // A new system starts out active, so it is stopped before it is added; otherwise all eight
        // would emit and the counts below would be off.
        system->stopSystem();
        batch->addChild(system);
    }
    EXPECT_EQ(batch->getChildrenCount(), 8u);
    EXPECT_EQ(batch->getCapacity(), 500);
    EXPECT_EQ(batch->getTextureFile(), "clearEarth/lz/d2.png");

    // A tap fires the first inactive system; the others stay quiet.
    auto* first = static_cast<ParticleSystem*>(batch->getChildren().front());
    first->resetSystem();
    stepFrames(7);  // 0.1 s of 50 per second
    // Both counts are 5, since the seven idle systems add nothing to the batch's sum.
    EXPECT_EQ(batch->getParticleCount(), 5u);
    EXPECT_EQ(first->getParticleCount(), 5u);
}

TEST_F(ParticleBatchNodeTest, RefusesChildrenThatAreNotParticleSystems) {
    ParticleBatchNode* batch = ParticleBatchNode::create("d2.png");
    // The refused node is not kept, and the batch created without a capacity takes the default
    // one.
    batch->addChild(Node::create(), 0, 7);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("particle systems only"));
    EXPECT_EQ(batch->getCapacity(), ParticleBatchNode::kDefaultCapacity);
}

}  // namespace
}  // namespace stage
