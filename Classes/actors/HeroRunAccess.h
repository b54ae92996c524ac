#pragma once
// What the hero's actions (transformation, rides, pick-ups, attacks, big skills)
// reach of the run: its layers through the registry, the sound queue, the
// random generator and the animation packs. A layer is null outside a run, so
// every caller checks before use.

#include "app/AnimatePacker3.h"
#include "app/KXGameSound.h"
#include "app/Singleton.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/platform/GameRandom.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace heroRun {

inline KXMapLayer* map() {
    return KXGameMediator::sharedMediator()->getMapLayer();
}

inline KXEffectLayer* effects() {
    return KXGameMediator::sharedMediator()->getEffectLayer();
}

inline KXGameHud* hud() {
    return KXGameMediator::sharedMediator()->getGameHudLayer();
}

inline KXControlLayer* control() {
    return KXGameMediator::sharedMediator()->getControlLayer();
}

// One queued play of an effect (loop and immediate off, as nearly every sound).
inline void sound(int id) {
    KXGameSound::sharedEngine()->playEffectById(id, false, false);
}

// In [0, 1).
inline double random() {
    return stage::GameRandom::get().nextUnit();
}

// A pack animation played once, or null (logged by the packer) when missing.
inline stage::Animate* animation(const char* name) {
    return Singleton<AnimatePacker3>::getInstance()->getAnimate(name);
}

// Runs a pack animation on a node for ever; a missing animation is skipped.
inline void playForever(stage::Node* node, const char* name) {
    if (stage::Animate* once = animation(name)) node->runAction(stage::RepeatForever::create(once));
}

// The map's dimming overlay (its child with tag 100), or null.
inline stage::Node* mapOverlay() {
    KXMapLayer* level = map();
    return level != nullptr ? level->getChildByTag(100) : nullptr;
}

}  // namespace heroRun
