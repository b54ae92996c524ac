// What a road object does when it ends or is touched, and the idle behaviour of
// the kinds that animate by themselves (the boss hazards strike after a delay).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "actors/KXActor.h"
#include "app/AnimatePacker3.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/Singleton.h"
#include "app/TaskKind.h"
#include "app/ZQTaskSystem.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXBoxLooks.h"
#include "world/KXBoxTable.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/ZQComboLayer.h"

namespace {

using namespace box_looks;

// A broken obstacle adds up to this many points (exclusive) to the run's score.
constexpr double kBreakScoreRange = 20;
// Where the three hit animations of a hanging obstacle play, above its bottom edge.
constexpr stage::Vec2 kHangingColumn[] = {{0, 80}, {0, 240}, {0, 160}};
// A bomb bucket costs the hero a tenth of his maximum HP.
constexpr double kBucketDamageShare = 0.1;

// Hanging obstacles rise first, then sink back.
constexpr float kHangingBob = -40;
// A full bob, up and down, takes 1 second.
constexpr float kHangingHalfCycle = 0.5f;
constexpr std::uint8_t kBucketOpacity = 150;
constexpr float kBucketTintSeconds = 0.2f;
constexpr stage::Color3B kBucketTint{200, 50, 50};
constexpr float kLightSignStrikeDelay = 1.5f;
// Reach to each side of the strike's centre, so the hit zone is 100 points wide.
constexpr float kLightStrikeHalfWidth = 50;
constexpr float kLightStrikeTop = 280;
constexpr float kIceTurn = 90;
constexpr float kIceTurnSeconds = 0.3f;
constexpr int kHammerHp = 20;
// Tied to kHammerSteps, which has to stay one larger: the explosion waits for the count to fall
// below 0, and with only 4 steps it would stop at 0.
constexpr int kHammerFirstCount = 4;
constexpr unsigned kHammerSteps = 5;  // 4, 3, 2, 1, 0, then the explosion
constexpr float kHammerStepSeconds = 0.5f;
constexpr float kRattanPause = 1;
constexpr float kGreenLightFade = 3;
// The brick sinks by its top height in whole seconds of this many points each.
constexpr int kBrickSinkPointsPerSecond = 40;

// Kinds with kNoSound in their bomb row end silently.
void playSound(int id) {
    if (id == kNoSound) return;
    KXGameSound::sharedEngine()->playEffectById(id, false, false);
}

void burst(const stage::Vec2& at, int kind) {
    if (KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer())
        effects->playAnimateForBomb(at, kind);
}

void hitAnimation(const stage::Vec2& at, int kind) {
    if (KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer())
        effects->playAnimateForBombSprite(at, kind, {}, 0);
}

// The format must take exactly one int. The longest int has 11 characters, so with a leading dot
// and the terminator it still fits the 16 bytes.
void floatingLabel(int kind, const stage::Vec2& at, int value, const char* format) {
    KXEffectLayer* effects = KXGameMediator::sharedMediator()->getEffectLayer();
    if (effects == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    effects->showLabelBMFont(kind, at, text);
}

// Takes the damage as a positive number and hands beHit the negated value. The source may be null,
// as it is for the hammer.
void strikeHero(KXActor* hero, int attack, KXBox* source) {
    if (hero != nullptr) hero->beHit(-attack, source);
}

// Relies on the order of BOX_TYPE: 4 to 12 takes in the hanging kinds too, and glass (26) lies
// apart. Ice can be destroyed by attacks but is not counted as an obstacle here.
bool isBreakableObstacle(int type) {
    return (type >= BOX_CRATE && type <= BOX_BOMB_BUCKET) || type == BOX_GLASS;
}

bool isHanging(int type) {
    return type >= BOX_HANG_L && type <= BOX_HANG_Y;
}

// Only builds the action. The caller runs it on a node or nests it, as the hammer does inside a
// Repeat.
stage::FiniteTimeAction* after(float seconds, std::function<void()> callback) {
    return stage::Sequence::create(stage::DelayTime::create(seconds),
                                   stage::CallFunc::create(std::move(callback)));
}

}  // namespace

// The common end of a box. The effects come before remove(), while the box still stands as it was
// hit; the payment can follow because remove() leaves Type and AttackValue alone.
void KXBox::showBombEffect(const stage::Vec2& /*at*/) {
    countBreak();
    if (isGiftKind(Type)) floatingLabel(LABEL_GIFT, getWorldPos({}), AttackValue, ".%d");
    const BoxBombRow& row = boxBombRow(Type);
    if (Type == BOX_COIN) {
        // A coin raises the hero's own count for the run; unlike a gift, it writes no saved value
        // here.
        if (KXActor* hero = KXGameMediator::sharedMediator()->getActor())
            hero->setGoldCount(hero->getGoldCount() + 1);
    }
    playSound(row.sound);
    showBombAt(row);
    remove();
    payAfterEnd();
}

void KXBox::countBreak() {
    if (!isBreakableObstacle(Type)) return;
    // The task advances even without a control layer; combo and score need one.
    Singleton<ZQTaskSystem>::getInstance()->checkTask(TASK_BOX, 1);
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    if (control == nullptr) return;
    if (ZQComboLayer* combo = control->getComboLayer()) combo->showCombo(1);
    const double r = stage::GameRandom::get().nextUnit();
    // The cast drops the fraction of the sum: a score of 100 with r = 0.37 gives 107.4, stored as
    // 107.
    control->score = static_cast<int>(control->score + r * kBreakScoreRange);
}

void KXBox::showBombAt(const BoxBombRow& row) {
    // updateCollide sets IsOnLand when the ice lands, which tells a settled block from a falling
    // one.
    if (Type == BOX_ICE && IsOnLand) return;
    if (row.place == BombPlace::HangingColumn) {
        const stage::Vec2 bottom = getWorldPos(geBottomPos());
        for (const stage::Vec2& offset : kHangingColumn)
            hitAnimation(bottom + offset, row.effect);
        return;
    }
    // The unconverted position is the BombPlace::Position case; the two world places overwrite it.
    stage::Vec2 at = getPosition();
    if (row.place == BombPlace::WorldPosition) at = getWorldPos({});
    if (row.place == BombPlace::WorldRight) at = getWorldPos(getRightPos());
    switch (row.show) {
        case BombShow::Burst:
            burst(at, row.effect);
            break;
        case BombShow::Sprite:
            hitAnimation(at, row.effect);
            break;
    }
}

void KXBox::payAfterEnd() {
    if (Type == BOX_BOMB_BUCKET) {
        KXActor* hero = KXGameMediator::sharedMediator()->getActor();
        // The share is cut to a whole number: 255 maximum HP costs 25. The bucket's AttackValue
        // plays no part.
        if (hero != nullptr) strikeHero(hero, static_cast<int>(hero->getHpMax() * kBucketDamageShare), this);
        return;
    }
    const BoxKindRow* kind = boxKindRow(Type);
    if (kind == nullptr || kind->giftSaveId == kNoGiftSave) return;
    KXGameSave* save = KXGameSave::sharedGameSave();
    // updateValue is given the new total, not the increment: 120 saved and an AttackValue of 5
    // make 125.
    save->updateValue(kind->giftSaveId, save->getDataById(kind->giftSaveId, false) + AttackValue, true);
}

// Bounce stones and bricks react and stay in play, and hanging obstacles ignore the touch. Any
// other kind ends through showBombEffect, which is also how a touched gift pays out.
void KXBox::showCollideEffect() {
    if (Type == BOX_BOUNCE_STONE || Type == BOX_BRICK) {
        showLandEffect({});
        return;
    }
    if (isHanging(Type)) return;
    showBombEffect({});
}

void KXBox::showLandEffect(const stage::Vec2& /*at*/) {
    if (Type == BOX_BRICK) {
        // Half the height is added to reach the top edge, which assumes a centred anchor. At y 300
        // and height 50 the top is 325, so the brick sinks 325 points in 325 / 40 = 8 whole
        // seconds. A top below 40 gives a duration of 0.
        const int top = static_cast<int>(getPositionY() + getContentSize().height / 2);
        const int seconds = top / kBrickSinkPointsPerSecond;
        runAction(stage::MoveBy::create(static_cast<float>(seconds), {0, static_cast<float>(-top)}));
        return;
    }
    if (Type != BOX_BOUNCE_STONE) return;
    if (stage::Animate* jump = Singleton<AnimatePacker3>::getInstance()->getAnimate("jump")) runAction(jump);
}

// The wait runs as an action of the box itself, so remove() cancels an idle behaviour that has not
// started yet.
void KXBox::showSelfEffect(float delay) {
    runAction(after(delay, [this] { showSelfEffectCallBack(); }));
}

void KXBox::showSelfEffectCallBack() {
    switch (Type) {
        case BOX_HANG_L:
        case BOX_HANG_C:
        case BOX_HANG_Y:
            runAction(bobForever(kHangingBob, kHangingHalfCycle));
            break;
        case BOX_BOMB_BUCKET:
            setOpacity(kBucketOpacity);
            runAction(forever(
                stage::Sequence::create(stage::TintTo::create(kBucketTintSeconds, kBucketTint),
                                        stage::TintTo::create(kBucketTintSeconds, stage::Color3B::white()))));
            break;
        case BOX_LIGHT_SIGN:
            playAnimationForever(this, "light_sign");
            // The warning animation and this timer run side by side; the strike ends both by
            // removing the box.
            runAction(after(kLightSignStrikeDelay, [this] { showLightAttack(); }));
            break;
        case BOX_ICE:
            // The ice starts turned by 90 degrees and swings back to 0 while it falls. If it lands
            // sooner, settleIce stops the turn and sets the rotation to 0 itself.
            setRotation(kIceTurn);
            runAction(stage::RotateBy::create(kIceTurnSeconds, -kIceTurn));
            break;
        case BOX_FIRE:
            playAnimationForever(this, "fire_on");
            break;
        case BOX_HAMMER:
            startHammerCountDown();
            break;
        case BOX_RATTAN:
            startRattanThorn();
            break;
        case BOX_LIGHT_BALL:
            playAnimationForever(this, "enemy_bullet2_effect");
            break;
        case BOX_PINK_BALL:
            playAnimationForever(this, "enemy_bullet3_effect");
            break;
        case BOX_GREEN_LIGHT:
            // Fades out and leaves through remove() alone, so it ends with no burst, sound or
            // payment.
            runAction(stage::Sequence::create(stage::FadeOut::create(kGreenLightFade),
                                              stage::CallFunc::create([this] { remove(); })));
            break;
        case BOX_HUILI_BULLET:
        case BOX_FLOWER_BOMB:
            runAction(forever(stage::RotateBy::create(kSpinSeconds, -360)));
            break;
        default:
            break;
    }
}

void KXBox::startHammerCountDown() {
    // Hit points and count are set afresh at each start, so nothing of an earlier countdown
    // carries over.
    Hp = kHammerHp;
    hammerCount = kHammerFirstCount;
    runAction(stage::Repeat::create(after(kHammerStepSeconds, [this] { boxHarmmerNumberCallBack(); }),
                                    kHammerSteps));
}

void KXBox::startRattanThorn() {
    stage::Node* thorn = getChildByTag(kThornTag);
    if (thorn == nullptr) return;
    // Stopping the old loop first keeps a second start from stacking two. Without the animation
    // the thorn simply stays still.
    thorn->stopAllActions();
    stage::Animate* rattan = Singleton<AnimatePacker3>::getInstance()->getAnimate("rattan");
    if (rattan == nullptr) return;
    thorn->runAction(forever(stage::Sequence::create(rattan, stage::DelayTime::create(kRattanPause))));
}

void KXBox::showLightAttack() {
    hitAnimation(getPosition(), BOMB_LIGHT_ATTACK);
    KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    // Both positions are compared as they are, without conversion, so their parents must share an
    // origin. With the sign at x 400, a hero at x 449 and y 279 is hit; at x 450 or y 280 he is
    // not.
    if (hero != nullptr && std::fabs(hero->getPositionX() - getPositionX()) < kLightStrikeHalfWidth &&
        hero->getPositionY() < kLightStrikeTop)
        strikeHero(hero, AttackValue, this);
    remove();
}

void KXBox::boxHarmmerNumberCallBack() {
    // The number is shown before it is lowered: 4 appears after 0.5 seconds and 0 after 2.5. That
    // last call lowers the count to -1 and explodes at once.
    floatingLabel(LABEL_COUNT_DOWN, getWorldPos(getUpPos()), hammerCount, "%d");
    hammerCount -= 1;
    if (hammerCount < 0) boxHarmmerBomb();
}

void KXBox::boxHarmmerBomb() {
    showBombEffect({});
    // The blast has no range check: it hits the hero wherever he is, and names no source.
    strikeHero(KXGameMediator::sharedMediator()->getActor(), AttackValue, nullptr);
    remove();
}

void KXBox::showBeHitEffect() {
    // Only the looks change here; hit points are not touched.
    if (Type == BOX_ENEMY_PLANE) removeChildByTag(kTrailTag);
}
