#include "world/KXEffectLayer.h"

#include "stage/media/ParticleSystem.h"

KXEffectLayer* KXEffectLayer::create() {
    return stage::createObject<KXEffectLayer>();
}

KXEffectLayer::~KXEffectLayer() {
    for (ParticlePool*& pool : particlePools)
        if (pool != nullptr) pool->release();
    if (scrollingEffects != nullptr) scrollingEffects->release();
}

bool KXEffectLayer::init() {
    return stage::Layer::init();
}
void KXEffectLayer::onEnter() {
    stage::Layer::onEnter();
}
void KXEffectLayer::onExit() {
    stage::Layer::onExit();
}
void KXEffectLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
}
void KXEffectLayer::initData() {}
void KXEffectLayer::playAnimateForBomb(const stage::Vec2& /*pos*/, int /*kind*/) {}
stage::ParticleSystem* KXEffectLayer::getParticleFromArray(ParticlePool* /*pool*/, const char* /*file*/) {
    return nullptr;
}
void KXEffectLayer::playAnimateForBombSprite(const stage::Vec2& /*pos*/, int /*kind*/,
                                             const stage::Vec2& /*pos2*/, float /*delay*/) {}
void KXEffectLayer::showLabelBMFont(int /*kind*/, const stage::Vec2& /*pos*/, const char* /*text*/) {}
void KXEffectLayer::showWinEffect(int /*kind*/) {}
void KXEffectLayer::showWindEffect() {}
void KXEffectLayer::hideWindEffect() {}
void KXEffectLayer::callBackToRemoveAnySender(stage::Node* node) {
    if (node != nullptr) node->removeFromParent(true);
}
void KXEffectLayer::update(float /*dt*/) {}
KXEffectLayer::ParticlePool* KXEffectLayer::getParticlePool(int index) const {
    if (index < 0 || index >= kPoolCount) return nullptr;
    return particlePools[index];
}
std::size_t KXEffectLayer::getScrollingEffectCount() const {
    return scrollingEffects == nullptr ? 0 : scrollingEffects->count();
}
