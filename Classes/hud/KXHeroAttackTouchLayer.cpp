/*
 * Turns presses into hero moves by where they land, keeping each accepted finger with its zone in
 * heldTouches until it is lifted or cancelled. An attack press starts two tagged actions: one
 * calls startGatheringPower, the other does nothing but run out, and releaseAttack reads from it
 * how long the hold was. Both are dropped with stopAllActions, so any other action run on this
 * layer would be stopped with them.
 */
#include "hud/KXHeroAttackTouchLayer.h"

#include "actors/KXActor.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/core/Touch.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"

namespace {

constexpr float kJumpZoneRightEdge = 400;
constexpr float kGatherPowerAfterSeconds = 0.2f;
constexpr float kChargedAttackAfterSeconds = 1.5f;
constexpr int kGatherPowerActionTag = 1;
constexpr int kChargedActionTag = 2;

}  // namespace

KXHeroAttackTouchLayer* KXHeroAttackTouchLayer::create() {
    return stage::createObject<KXHeroAttackTouchLayer>();
}

void KXHeroAttackTouchLayer::onEnter() {
    stage::Layer::onEnter();
    setTouchEnabled(true);
}

void KXHeroAttackTouchLayer::onExit() {
    setTouchEnabled(false);
    stage::Layer::onExit();
}

KXActor* KXHeroAttackTouchLayer::controllableHero() const {
    if (GameHud != nullptr && GameHud->getIsPause()) return nullptr;
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    KXActor* hero = control != nullptr ? control->getActor() : nullptr;
    if (hero == nullptr || !hero->isCanBeControl() || hero->isInBadState()) return nullptr;
    return hero;
}

bool KXHeroAttackTouchLayer::isHeld(Zone zone) const {
    for (const auto& [id, held] : heldTouches)
        if (held == zone) return true;
    return false;
}

bool KXHeroAttackTouchLayer::onTouchBegan(stage::Touch* touch, stage::Event* /*event*/) {
    KXActor* hero = controllableHero();
    if (hero == nullptr) return false;
    const Zone zone = convertTouchToNodeSpace(touch).x < kJumpZoneRightEdge ? Zone::Jump : Zone::Attack;
    const bool otherHeld = isHeld(zone == Zone::Jump ? Zone::Attack : Zone::Jump);
    heldTouches[touch->getId()] = zone;
    // An attack press that completes the pair still takes its combo step first; the dash follows
    // and drops the timers just started.
    if (zone == Zone::Attack) pressAttack(hero);
    if (otherHeld) {
        // Jump and attack together: the dash attack.
        stopAllActions();
        hero->attackXX();
        hero->gatherPowerStop();
        return true;
    }
    if (zone == Zone::Jump) hero->jump(0, false);
    return true;
}

void KXHeroAttackTouchLayer::pressAttack(KXActor* hero) {
    // Every attack press is one step of the combo.
    hero->attack();
    stopAllActions();
    stage::Action* gather =
        stage::Sequence::create(stage::DelayTime::create(kGatherPowerAfterSeconds),
                                stage::CallFunc::create([this] { startGatheringPower(); }));
    gather->setTag(kGatherPowerActionTag);
    runAction(gather);
    // A bare delay used as a clock: it has no callback, and its absence at the release means the
    // time is up.
    stage::Action* charged = stage::DelayTime::create(kChargedAttackAfterSeconds);
    charged->setTag(kChargedActionTag);
    runAction(charged);
}

void KXHeroAttackTouchLayer::startGatheringPower() {
    // The hero and the finger are checked again, since either may have changed in the 0.2 s since
    // the press.
    KXActor* hero = controllableHero();
    if (hero == nullptr || !isHeld(Zone::Attack)) return;
    if (hero->getAttackState() == ATTACK_XX || !hero->getIsOnLand()) return;
    hero->gatherPowerStart();
}

void KXHeroAttackTouchLayer::onTouchEnded(stage::Touch* touch, stage::Event* /*event*/) {
    auto it = heldTouches.find(touch->getId());
    if (it == heldTouches.end()) return;
    const Zone zone = it->second;
    heldTouches.erase(it);
    if (zone != Zone::Attack) return;
    // The hero is taken directly, not through controllableHero, so that gathering is stopped even
    // if the game was paused or the hero lost control since the press.
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    if (KXActor* hero = control != nullptr ? control->getActor() : nullptr) releaseAttack(hero);
}

void KXHeroAttackTouchLayer::releaseAttack(KXActor* hero) {
    // The charge counts once the 1.5 s marker has run out while the finger stayed down.
    const bool heldLongEnough = getActionByTag(kChargedActionTag) == nullptr;
    // This must follow the marker check: stopping first would make even a 0.3 s press look
    // charged. A dash removes the marker too, so the gather state is asked as well.
    stopAllActions();
    if (heldLongEnough && hero->getIsGatherPower() && controllableHero() != nullptr) hero->attackXXX();
    hero->gatherPowerStop();
}

void KXHeroAttackTouchLayer::onTouchCancelled(stage::Touch* touch, stage::Event* /*event*/) {
    heldTouches.erase(touch->getId());
    stopAllActions();
}
