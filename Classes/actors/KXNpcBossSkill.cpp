// The boss skills: the scripted moves, hazards and strikes of eight boss
// families, the dashing boss's motion streak, and the fight tick's lunge and bombs.
// A skill's steps are actions tagged with the skill tag, on the boss or on its
// armature, and frame events of the armature; bossSkillEnd stops them all.

#include <functional>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSound.h"
#include "app/SoundId.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Layer.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/Armature.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

constexpr const char* kTag = "npc";

// Where a boss rests between skills, in the world holder.
constexpr stage::Vec2 kRestingSpot = {700, 170};
// For the skills that bring the boss sideways into place and keep its height. It equals the x of
// kRestingSpot, so a move that starts here also starts from where bossSkillEnd puts the boss.
constexpr float kSkillX = 700;

constexpr float kRiseSeconds = 0.7f;
constexpr float kRepeatGapSeconds = 2.0f;
constexpr unsigned kRepeatTimes = 3;

// Boss 1: jump slam.
constexpr float kBoss1WalkScale = -0.35f;
constexpr float kBoss1WalkSeconds = 1.5f;
constexpr stage::Color3B kFlashRed = {255, 100, 100};
constexpr float kFlashInSeconds = 0.1f;
constexpr float kFlashOutSeconds = 0.2f;
constexpr unsigned kFlashTimes = 2;
constexpr int kBoss1DamageBase = 100;
constexpr int kBoss1DamageSpread = 200;
constexpr float kBoss1EndDelay = 0.5f;

// Boss 2: green light, blink and dash.
constexpr float kJudgeSeconds = 2.0f;
constexpr float kBlinkFadeSeconds = 0.1f;
constexpr float kBlinkSeconds = 1.0f;
constexpr int kBlinkTimes = 12;
constexpr float kDashX = 200;
constexpr float kDashSeconds = 0.7f;
constexpr float kDashBackSeconds = 0.3f;
constexpr int kDashDamageBase = 200;
constexpr int kDashDamageSpread = 400;
// The number of the hero's tip that marks him as caught. boss2JudgeNext reads it to choose the
// dash, and boss2ShowHitCallBack reads it again before striking.
constexpr int kHeadTip = 0;

// Boss 3: light ball and warning signs; it rises as high as the ice bosses.
constexpr stage::Vec2 kBoss3Height = {700, 350};
constexpr const char* kLightBallFrame = "lightball_0.png";
constexpr const char* kLightBallAnimation = "enemy_bullet2_effect";
constexpr stage::Vec2 kLightBallOffset = {-40, 120};
constexpr float kLightBallStartScale = 0.1f;
constexpr float kLightBallGrowSeconds = 0.4f;

// Signs and rattans: two at a time on the lowest road ahead of the boss.
constexpr int kRoadHazardZ = 15;
// Each hazard adds its own draw times kRoadHazardSpread to this x, so a draw of 0.5 lays it at 700
// + 150 = 850.
constexpr float kRoadHazardX = 700;
constexpr float kRoadHazardSpread = 300;
constexpr int kRoadHazardDamageBase = 300;
constexpr int kRoadHazardDamageSpread = 300;
constexpr int kRoadHazardsAtATime = 2;

// Bosses 4 and 9: falling ice.
constexpr stage::Vec2 kIceHeight = kBoss3Height;
constexpr float kGatherX = 550;
constexpr float kGatherXSpread = 200;
constexpr float kGatherY = 250;
constexpr float kGatherYSpread = 150;
constexpr int kFallingHazardZ = 21;
constexpr stage::Vec2 kIceOffset = {-30, 50};
constexpr int kIceDamageBase = 400;
constexpr int kIceDamageSpread = 300;
constexpr float kIceScale = 0.5f;
constexpr float kIceScaleSpread = 0.6f;
// Tied to the drift formula in boss4ShowIce, which is even on both sides only for three pieces. A
// fourth would get 0.9 * 3 - 0.9 = 1.8 and fly off twice as fast as the others.
constexpr int kIcePerDrop = 3;
// −0.9, 0, 0.9: one drifts right, one rides with the road, one drifts left.
constexpr float kIceDrift = 0.9f;

// Boss 5: rolling charge.
constexpr float kRollDistance = 500;
constexpr float kRollSeconds = 1.0f;
constexpr float kFireGapSeconds = 0.3f;
// Three gaps of 0.3 s end at 0.9 s, within the one-second roll back, so the fires fall along the
// way. With a higher count or a longer gap the last ones would fall after the boss has come to a
// stop.
constexpr unsigned kFireCount = 3;
constexpr int kRollDamageBase = 500;
constexpr int kRollDamageSpread = 300;
constexpr int kFireDamageBase = 1000;
constexpr int kFireDamageSpread = 600;
constexpr float kFireScale = 1.0f;
constexpr float kFireScaleSpread = 0.6f;
constexpr float kBoss5EndDelay = 1.0f;

// Boss 6: hammer and fly-over.
constexpr float kHammerOffsetX = -60;
constexpr stage::Vec2 kHammerAnchor = {0.5f, 0};
constexpr int kHammerDamageBase = 1600;
constexpr int kHammerDamageSpread = 400;
// From kSkillX this takes the boss to x = 700 - 900 = -200, past the zero edge.
constexpr float kFlyOverDistance = 900;
constexpr float kFlyOverSeconds = 1.4f;
constexpr float kFlyOverWait = 1.0f;

// Boss 8: thorny rattans.
constexpr stage::Vec2 kBoss8Height = {700, 250};

// The streak leaves a picture at most this often.
constexpr float kStreakSeconds = 0.12f;

// The fight tick's lunge and bombs.
constexpr float kLungeSeconds = 1.0f;
constexpr float kLungeBackSeconds = 0.5f;
constexpr float kBombScale = 0.5f;
// A fixed place, so the rotating bomb starts here wherever the enemy stands.
constexpr stage::Vec2 kRotateBombStart = {850, 300};
constexpr float kRotateBombTurn = -360;
constexpr int kRotateBombAttack = 800;

// Wraps a call in an action, so that a sequence can hold it and it is cancelled together with the
// sequence.
stage::CallFunc* step(std::function<void()> callback) {
    return stage::CallFunc::create(std::move(callback));
}

}  // namespace

// ----- Shared steps -------------------------------------------------------------------------

bool KXNpc::beginSkill(int bossSkillType, bool stopsLunge) {
    // One skill at a time: a second start would overwrite BossSkillType, and bossSkillEnd would
    // then clean up for the wrong skill. On false the caller must return before it moves the boss
    // or plays anything.
    if (IsInBigSkill) return false;
    // The skills wait for the body's movements and events: without one a boss
    // would hang in its skill, so it fights on without.
    if (Armature == nullptr) {
        STAGE_LOG_WARN(kTag, "boss type %d has no armature: no skill", NpcType);
        return false;
    }
    // The lunge of goOn moves the boss's own node, as the rise, the roll and the fly-over do. If
    // it kept running, two actions would set the position in the same frame.
    if (stopsLunge) stopActionByTag(kLungeActionTag);
    IsInBigSkill = true;
    // The skill's number is not the boss's number: boss 8 passes 6 and boss 9 passes 7.
    // beHitWhenInSkill uses it to decide how a hit is taken and bossSkillEnd to decide what to
    // clear away, so a new skill needs a look at both.
    BossSkillType = bossSkillType;
    return true;
}

// Chains the next step to the end of the 0.7 s rise. With a null step the boss just rises, and
// something else has to carry the skill on, as boss3ShowBigBall does for boss 3.
void KXNpc::riseThen(const stage::Vec2& height, void (KXNpc::*then)()) {
    auto* rise = stage::MoveTo::create(kRiseSeconds, height);
    if (then == nullptr)
        runSkillOnSelf(rise);
    else
        runSkillOnSelf(stage::Sequence::create(rise, step([this, then] { (this->*then)(); })));
    // Without this, gravity would work against the rise and pull the boss down while it hangs in
    // the air. It stays off until bossSkillEnd turns it on again.
    setIsIgnoreGravity(true);
}

// For steps that move the boss's node. The tag is what lets bossSkillEnd find the action; an
// untagged step would outlive the skill and fire during ordinary fighting.
void KXNpc::runSkillOnSelf(stage::Action* action) {
    action->setTag(kBossSkillActionTag);
    runAction(action);
}

// For steps that tint, fade or blink the body, and for timers. Because these are kept apart from
// the movements on the boss's node, a step can clear the armature's pending actions without
// stopping a move. In the fallback the action lands on the boss itself, where bossSkillEnd stops
// skill actions too.
void KXNpc::runSkillOnArmature(stage::Action* action) {
    action->setTag(kBossSkillActionTag);
    // A blink called in by the hero may come to a boss without a body.
    if (Armature != nullptr)
        Armature->runAction(action);
    else
        runAction(action);
}

// Runs the step at 0, 2 and 4 seconds. Each round ends with a gap of 2 s and one more gap follows
// the last, so the skill ends at 8 s and the third round's hazards have 4 s before the boss goes
// back to rest.
void KXNpc::repeatThreeTimesThenEnd(void (KXNpc::*each)()) {
    runSkillOnArmature(stage::Sequence::create(
        stage::Repeat::create(stage::Sequence::create(step([this, each] { (this->*each)(); }),
                                                      stage::DelayTime::create(kRepeatGapSeconds)),
                              kRepeatTimes),
        stage::DelayTime::create(kRepeatGapSeconds), step([this] { bossSkillEnd(); })));
}

// Shared by the signs of boss 3 and the rattans of boss 8. The two places are drawn separately and
// are not checked against each other, so the hazards may overlap.
void KXNpc::layTwoOnRoad(int boxType) {
    for (int i = 0; i < kRoadHazardsAtATime; ++i) {
        const float x = kRoadHazardX + static_cast<float>(randomUnit()) * kRoadHazardSpread;
        KXBox* hazard = placeBox(boxType, kRoadHazardZ, stage::Vec2(x, kLowestRoadY));
        // A hazard that could not be placed is left out; the other is still laid and the round
        // goes on.
        if (hazard == nullptr) continue;
        hazard->setAttackValue(getAttackValue(drawDamage(kRoadHazardDamageBase, kRoadHazardDamageSpread)));
        hazard->showSelfEffect(0);
    }
}

// ----- Boss 1: jump slam ------------------------------------------------------------------------

void KXNpc::boss1SkillStart() {
    // Unlike the rising bosses, boss 1 keeps its gravity throughout, since the skill happens on
    // the ground.
    if (!beginSkill(0, false)) return;
    setPosition(kRestingSpot);
    boss1SkillRun();
}

void KXNpc::boss1SkillRun() {
    // It walks right on top of the scroll.
    setSpeedScale(kBoss1WalkScale);
    // The walk has no end of its own: this timer on the armature cuts it off after 1.5 s and
    // starts the jump. If the skill ends earlier, the timer goes with it and no late jump follows.
    runSkillOnArmature(stage::Sequence::create(stage::DelayTime::create(kBoss1WalkSeconds),
                                               step([this] { boss1SkillRunCallBack(); })));
}

void KXNpc::boss1SkillRunCallBack() {
    boss1SkillJump();
}

// The red flash takes 0.1 + 0.2 s and runs twice, 0.6 s in all. No action here leads on to
// boss1SkillHitOnTheRoad, which is the step that schedules the end, so the boss stays in its skill
// until the slam is called.
void KXNpc::boss1SkillJump() {
    playAnimateByName("jump");
    runSkillOnArmature(stage::Repeat::create(
        stage::Sequence::create(stage::TintTo::create(kFlashInSeconds, kFlashRed),
                                stage::TintTo::create(kFlashOutSeconds, stage::Color3B::white())),
        kFlashTimes));
}

void KXNpc::boss1SkillHitOnTheRoad() {
    // Compares the height of the hero's feet with the line at the moment of the slam only; where
    // he stands along the road plays no part.
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    // A hero jumping above the line is spared.
    if (actor != nullptr && actor->getBottomPos().y < kLowestRoadReach)
        actor->beHit(-getAttackValue(drawDamage(kBoss1DamageBase, kBoss1DamageSpread)), this);
    // Scheduled whether or not the hero was hit, or is there at all, so a miss cannot leave the
    // boss in its skill.
    runSkillOnSelf(
        stage::Sequence::create(stage::DelayTime::create(kBoss1EndDelay), step([this] { bossSkillEnd(); })));
}

// ----- Boss 2: green light and dash ------------------------------------------------------------------

void KXNpc::boss2SkillStart() {
    // Starts the pose and no timer; the countdown begins in boss2ShowSignLight, once the light is
    // sent out.
    if (!beginSkill(1, false)) return;
    setPosition(kRestingSpot);
    if (Armature != nullptr) Armature->setOpacity(255);
    playAnimateByName("attack_2");
}

void KXNpc::boss2ShowSignLight() {
    if (Armature != nullptr) Armature->setOpacity(255);
    showGreenLight();
    playAnimateByName("attack_1");
    // Gives the light two seconds to mark the hero. If his head tip is not showing by then,
    // boss2JudgeNext ends the skill without a dash.
    runSkillOnArmature(
        stage::Sequence::create(stage::DelayTime::create(kJudgeSeconds), step([this] { boss2JudgeNext(); })));
}

void KXNpc::boss2JudgeNext() {
    // The tip over the hero's head is the only record that the light caught him. A missing hero
    // counts as a miss.
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor != nullptr && actor->isTipsShow(kHeadTip))
        boss2ShowBlink();
    else
        bossSkillEnd();
}

// Also the hero's answer to the green light, at once: the pending judgement goes
// with the armature's other skill actions. A light still flying when its skill
// ended strikes all the same; the blink and dash then take the skill up again,
// so the boss's chase leaves them alone and they end in bossSkillEnd.
void KXNpc::boss2ShowBlink() {
    // Set by hand because beginSkill would turn away a boss without an armature, and the blink has
    // to run for that one too. Type 1 makes bossSkillEnd hide the hero's tips at the end.
    if (!IsInBigSkill) {
        IsInBigSkill = true;
        BossSkillType = 1;
    }
    if (Armature != nullptr) Armature->stopAllActionsByTag(kBossSkillActionTag);
    setPositionX(kSkillX);
    if (Armature != nullptr) {
        // The first fade-in needs a transparent body to start from, and the body must be visible
        // or the fade would not be seen.
        Armature->setOpacity(0);
        Armature->setVisible(true);
    }
    // The warning lasts 0.1 + 1.0 + 0.1 = 1.2 s before the dash begins.
    runSkillOnArmature(stage::Sequence::create(
        stage::FadeIn::create(kBlinkFadeSeconds), stage::Blink::create(kBlinkSeconds, kBlinkTimes),
        stage::FadeIn::create(kBlinkFadeSeconds), step([this] { boss2ShowHit(); })));
}

void KXNpc::boss2ShowHit() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_BOSS_HIT, false, false);
    showStreak();
    playAnimateByName("attack_0");
    // Keeps the dash level: gravity would pull the boss down while the move carries it across.
    // boss2ShowHitCallBack turns it on again at the far end.
    setIsIgnoreGravity(true);
    // Read once and used for both legs, so the boss comes back at the height it left from.
    const float y = getPositionY();
    // The dash covers 700 to 200 in 0.7 s, the hit lands at the turn, and the way back takes 0.3
    // s. The skill is over one second after the sound.
    runSkillOnSelf(stage::Sequence::create(
        stage::MoveTo::create(kDashSeconds, stage::Vec2(kDashX, y)), step([this] { boss2ShowHitCallBack(); }),
        stage::MoveTo::create(kDashBackSeconds, stage::Vec2(kSkillX, y)), step([this] { bossSkillEnd(); })));
}

void KXNpc::boss2ShowHitCallBack() {
    // The streak and the gravity are put right before the test of the hero, so this also happens
    // when the dash hits nobody.
    hideStreak();
    setIsIgnoreGravity(false);
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    // The tip is tested a second time because the blink and the dash take almost two seconds, in
    // which the hero may have lost it.
    if (actor == nullptr || !actor->isTipsShow(kHeadTip)) return;
    actor->beHit(-getAttackValue(drawDamage(kDashDamageBase, kDashDamageSpread)), nullptr);
    // One light pays for one dash: with the tip left on, a later judgement would count the hero as
    // caught again.
    actor->hideTipsOnHead(kHeadTip);
    if (effects() != nullptr) effects()->playAnimateForBomb(actor->getPosition(), PARTICLE_112);
}

// ----- Boss 3: light ball and warning signs --------------------------------------------------------

void KXNpc::boss3SkillStart() {
    if (!beginSkill(2, true)) return;
    setPosition(kRestingSpot);
    playAnimateByName("attack_1");
    // The pose and the rise run together, and nothing is chained to the rise. The skill goes on
    // when boss3ShowBigBall is called.
    riseThen(kBoss3Height, nullptr);
}

void KXNpc::boss3ShowBigBall() {
    // Clears rounds that may still be pending on the armature, so the count of three starts anew.
    // The rise runs on the boss's node and is not disturbed.
    if (Armature != nullptr) Armature->stopAllActionsByTag(kBossSkillActionTag);
    if (stage::Sprite* ball = stage::Sprite::createWithSpriteFrameName(kLightBallFrame)) {
        ball->setPosition(kLightBallOffset);
        ball->setScale(kLightBallStartScale);
        // As the boss's child the ball moves along with it. The tag is how bossSkillEnd finds and
        // removes it, also when a hit breaks the skill off.
        addChild(ball, 0, kSkillChildTag);
        ball->runAction(stage::ScaleTo::create(kLightBallGrowSeconds, 1.0f));
        playAnimationForever(ball, kLightBallAnimation);
    } else {
        STAGE_LOG_WARN(kTag, "no light ball frame %s: the skill goes on without it", kLightBallFrame);
    }
    // Outside the branches on purpose: these rounds hold the step that ends the skill, so they
    // must run even when there is no ball.
    boss3ShowSignThreeTimes();
}

void KXNpc::boss3ShowSignThreeTimes() {
    repeatThreeTimesThenEnd(&KXNpc::boss3ShowSignOnRoad);
}

void KXNpc::boss3ShowSignOnRoad() {
    layTwoOnRoad(BOX_LIGHT_SIGN);
}

// ----- Bosses 4 and 9: falling ice -------------------------------------------------------------------

void KXNpc::boss4SkillStart() {
    if (!beginSkill(3, true)) return;
    setPosition(kRestingSpot);
    // The ice rounds start only when the rise is complete. Started together, the rise and the
    // jumps to a new place would both set the position.
    riseThen(kIceHeight, &KXNpc::boss4ShowIceThreeTimes);
}

void KXNpc::boss4ShowIceThreeTimes() {
    repeatThreeTimesThenEnd(&KXNpc::boss4ShowGatherCo2);
}

// Puts the boss at a new place at once, without a glide: with both draws at 0.5 it is at x = 550 +
// 100 = 650 and y = 250 + 75 = 325. Gravity is still off from the rise, so it hangs there. The ice
// is not dropped here but when the callback is called.
void KXNpc::boss4ShowGatherCo2() {
    const float x = kGatherX + static_cast<float>(randomUnit()) * kGatherXSpread;
    const float y = kGatherY + static_cast<float>(randomUnit()) * kGatherYSpread;
    setPosition(x, y);
    playAnimateByName("attack_1");
}

void KXNpc::boss4ShowGatherCo2CallBack() {
    boss4ShowIce();
}

void KXNpc::boss4ShowIce() {
    for (int i = 0; i < kIcePerDrop; ++i) {
        // Taken from where the boss is now, so the ice follows the place drawn for this round: a
        // boss at (650, 325) drops it from (620, 375).
        KXBox* ice = placeBox(BOX_ICE, kFallingHazardZ, getPosition() + kIceOffset);
        if (ice == nullptr) continue;
        ice->setAttackValue(getAttackValue(drawDamage(kIceDamageBase, kIceDamageSpread)));
        // A box by default ignores barriers and gravity and would stay in the air. With both
        // turned off the ice falls and meets what is in its way.
        ice->setIsIgnoreBarrier(false);
        ice->setIsIgnoreGravity(false);
        ice->showSelfEffect(0);
        // Set for the ice only; the fire and the hammer do not get it.
        ice->setIsCanBeDestroyed(true);
        // Each piece draws its own size: a draw of 0.5 gives 0.5 + 0.3 = 0.8.
        ice->setScale(kIceScale + static_cast<float>(randomUnit()) * kIceScaleSpread);
        ice->setSpeedScale(kIceDrift * static_cast<float>(i) - kIceDrift);
    }
}

void KXNpc::boss9SkillStart() {
    if (!beginSkill(7, true)) return;
    setPosition(kRestingSpot);
    riseThen(kIceHeight, &KXNpc::boss9ShowIceThreeTimes);
}

void KXNpc::boss9ShowIceThreeTimes() {
    repeatThreeTimesThenEnd(&KXNpc::boss9ShowGatherCo2);
}

// Boss 9 differs from boss 4 only in its skill number and its entry points. A change to the
// gathering or the ice of boss 4 changes boss 9 as well.
void KXNpc::boss9ShowGatherCo2() {
    boss4ShowGatherCo2();
}

void KXNpc::boss9ShowGatherCo2CallBack() {
    boss4ShowIce();
}

// ----- Boss 5: rolling charge ------------------------------------------------------------------------

void KXNpc::boss5SkillStart() {
    if (!beginSkill(4, true)) return;
    setPositionX(kSkillX);
    playAnimateByName("attack_0");
    // The whole charge is timed by actions from here to its end; no step waits for the attack
    // animation.
    boss5ShowRollOn();
}

void KXNpc::boss5ShowRollOn() {
    // The gap comes before each fire, so none falls at the turn. On the way back from x = 200 they
    // fall near 350, 500 and 650.
    auto* fires = stage::Repeat::create(stage::Sequence::create(stage::DelayTime::create(kFireGapSeconds),
                                                                step([this] { boss5ShowFireOn(); })),
                                        kFireCount);
    // Counted from the start: the roll reaches 200 at 1.0 s and hits, the boss is back at 700 at
    // 2.0 s, and after kBoss5EndDelay the skill ends at 3.0 s. Both legs use the same distance, so
    // the boss returns to where it began.
    runSkillOnSelf(stage::Sequence::create(
        stage::MoveBy::create(kRollSeconds, stage::Vec2(-kRollDistance, 0)),
        step([this] { boss5RollOnHit(); }),
        stage::Spawn::create(stage::MoveBy::create(kRollSeconds, stage::Vec2(kRollDistance, 0)), fires),
        step([this] { boss5ShowRollOnCallBack(); })));
}

// The roll reaches the hero wherever he is; only his protection spares him.
void KXNpc::boss5RollOnHit() {
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor == nullptr) return;
    actor->beHit(-getAttackValue(drawDamage(kRollDamageBase, kRollDamageSpread)), nullptr);
}

void KXNpc::boss5ShowFireOn() {
    KXBox* fire = placeBox(BOX_FIRE, kFallingHazardZ, getPosition());
    if (fire == nullptr) return;
    fire->setAttackValue(getAttackValue(drawDamage(kFireDamageBase, kFireDamageSpread)));
    fire->setIsIgnoreBarrier(false);
    fire->setIsIgnoreGravity(false);
    fire->showSelfEffect(0);
    fire->setScale(kFireScale + static_cast<float>(randomUnit()) * kFireScaleSpread);
    // With no speed of its own the fire rides with the road.
    fire->setSpeedScale(0);
}

void KXNpc::boss5ShowRollOnCallBack() {
    runSkillOnSelf(
        stage::Sequence::create(stage::DelayTime::create(kBoss5EndDelay), step([this] { bossSkillEnd(); })));
}

// ----- Boss 6: hammer and fly-over ---------------------------------------------------------------------

void KXNpc::boss6SkillStart() {
    if (!beginSkill(5, true)) return;
    boss6ShowHammerOnRoad();
}

void KXNpc::boss6ShowHammerOnRoad() {
    // Only x is set; the boss swings the hammer at the height it has. The skill then waits for
    // boss6ShowFlyToLeft.
    setPositionX(kSkillX);
    playAnimateByName("attack_1");
}

void KXNpc::boss6ShowFlyToLeft() {
    // The hammer stands on the lowest road whatever the boss's height, at x = 700 - 60 = 640.
    const stage::Vec2 at(getPositionX() + kHammerOffsetX, kLowestRoadY);
    if (KXBox* hammer = placeBox(BOX_HAMMER, kFallingHazardZ, at)) {
        // Keeps the hammer in proportion to the boss's drawn body.
        if (Armature != nullptr) hammer->setScale(Armature->getScale());
        // Anchored at the middle of its foot, so a scaled hammer grows upward and its foot stays
        // on the road line.
        hammer->setAnchorPoint(kHammerAnchor);
        hammer->setAttackValue(getAttackValue(drawDamage(kHammerDamageBase, kHammerDamageSpread)));
        hammer->setIsIgnoreBarrier(false);
        hammer->setIsIgnoreGravity(false);
        hammer->showSelfEffect(0);
        hammer->setSpeedScale(0);
    }
    playAnimateByName("fly");
    // Outside the hammer's branch: a boss whose hammer could not be placed must still fly off,
    // since this sequence ends the skill. It takes 1.4 s of flight and 1.0 s out of view.
    runSkillOnSelf(stage::Sequence::create(
        stage::MoveBy::create(kFlyOverSeconds, stage::Vec2(-kFlyOverDistance, 0)),
        stage::DelayTime::create(kFlyOverWait), step([this] { boss6ShowOnTheRight(); })));
}

// The boss reappears at its resting spot.
void KXNpc::boss6ShowOnTheRight() {
    bossSkillEnd();
}

// ----- Boss 8: thorny rattans ----------------------------------------------------------------------------

void KXNpc::boss8SkillStart() {
    if (!beginSkill(6, true)) return;
    setPosition(kRestingSpot);
    playAnimateByName("attack_2");
    riseThen(kBoss8Height, &KXNpc::boss8ShowSignThreeTimes);
}

void KXNpc::boss8ShowSignThreeTimes() {
    // Removes steps left on the armature before the three rounds are put there. The rise ran on
    // the boss's node and is complete by now.
    if (Armature != nullptr) Armature->stopAllActionsByTag(kBossSkillActionTag);
    repeatThreeTimesThenEnd(&KXNpc::boss8ShowSignOnRoad);
}

void KXNpc::boss8ShowSignOnRoad() {
    // Played anew each round, so every pair of rattans has its own strike.
    playAnimateByName("attack_1");
    layTwoOnRoad(BOX_RATTAN);
}

// ----- The end of a skill ----------------------------------------------------------------------------------

void KXNpc::bossSkillEnd() {
    // Every skill comes through here, whether it ran to its end or a hit broke it off, so it must
    // undo what any step may have left half done. The cleanup by type has to come before
    // BossSkillType is reset.
    hideStreak();
    if (BossSkillType == 2) {
        // The light ball.
        removeChildByTag(kSkillChildTag);
    } else if (BossSkillType == 1) {
        // The head tip would otherwise outlast the skill, and the next judgement would take the
        // hero for caught.
        if (KXActor* actor = KXGameMediator::sharedMediator()->getActor()) actor->hideAllTips();
    }
    // Every step still pending, not only the first one found.
    if (Armature != nullptr) {
        Armature->stopAllActionsByTag(kBossSkillActionTag);
        // A tint, fade or blink stopped midway leaves the body red, see-through or hidden, so all
        // three are set back by hand.
        Armature->setColor(stage::Color3B::white());
        Armature->setOpacity(255);
        Armature->setVisible(true);
    }
    // Movements run on the boss and timers on the armature, so both have to be cleared.
    stopAllActionsByTag(kBossSkillActionTag);
    updateState(idleState, true);
    // A skill can end anywhere, for boss 6 at x = -200, so the boss is always put back at the same
    // spot.
    setPosition(kRestingSpot);
    IsInBigSkill = false;
    BossSkillType = -1;
    // Undoes the rise and the dash. It comes after the stop above, so no skill movement is left to
    // work against gravity.
    setIsIgnoreGravity(false);
    setSpeed(0);
    skillTimer = 0;
}

// ----- Motion streak -------------------------------------------------------------------------------------

void KXNpc::initStreak() {
    streakTimer = 0;
    isStreakShown = false;
}

void KXNpc::showStreak() {
    isStreakShown = true;
}

void KXNpc::hideStreak() {
    isStreakShown = false;
}

void KXNpc::updateForStreak(float dt) {
    if (!isStreakShown) return;
    // Adds up frame times until they pass 0.12 s. With frames of 0.05 s the sum is 0.05, 0.10,
    // 0.15, so every third frame leaves a picture. What goes over the limit is dropped, so
    // pictures come a little less often than the constant says.
    streakTimer += dt;
    if (streakTimer <= kStreakSeconds) return;
    if (effects() != nullptr) effects()->playAnimateForBombSprite(getWorldPos(stage::Vec2()), BOMB_STREAK);
    streakTimer = 0;
}

// ----- Helpers of the fight tick ---------------------------------------------------------------------------

void KXNpc::goOn(float offset, float wait) {
    // One lunge at a time. A second one would take the boss's place in mid-lunge as its start, and
    // the boss would return there instead of to its own spot.
    if (getActionByTag(kLungeActionTag) != nullptr || Enemy == nullptr) return;
    const stage::Vec2 start = getPosition();
    // The target is read once, when the lunge begins, so the enemy can move out of its way. With
    // the enemy at x = 200 and an offset of 50 the boss goes to 250, waits, and is back half a
    // second later.
    stage::Action* lunge = stage::Sequence::create(
        stage::MoveTo::create(kLungeSeconds, stage::Vec2(Enemy->getPositionX() + offset, start.y)),
        stage::DelayTime::create(wait), stage::MoveTo::create(kLungeBackSeconds, start));
    // The tag serves the guard above and lets beginSkill and the knock-back cancel the lunge.
    lunge->setTag(kLungeActionTag);
    runAction(lunge);
}

// Common ground of the three bombs below. It gives null when no shot could be added, and each
// caller has to test for that before setting more.
KXBox* KXNpc::fireBomb(int boxType, const stage::Vec2& at, float scale, int attack) {
    KXBox* shot = addShot(boxType, at);
    if (shot == nullptr) return nullptr;
    shot->setScale(scale);
    shot->setAttackValue(getAttackValue(attack));
    shot->setIsIgnoreGravity(false);
    takeArmatureBlend(shot);
    return shot;
}

void KXNpc::showGravityBomb(int boxType) {
    KXGameSound::sharedEngine()->playEffectById(SOUND_BOOST, false, false);
    KXBox* shot = fireBomb(boxType, getPosition(), kBombScale, 0);
    if (shot == nullptr) return;
    // The bomb takes over the shooter's speed scale, but falls with the heavy flying gravity and
    // not with the shooter's own.
    shot->setSpeedScale(getSpeedScale());
    shot->showSelfEffect(0);
    shot->setGravity(kHeavyFlyingGravity);
}

// Differs from showGravityBomb in that it meets barriers, falls with the shooter's gravity and
// takes its size and speed from the caller. The shot is returned so the caller can adjust it
// further, and may be null.
KXBox* KXNpc::showGravityCollideBomb(int boxType, float scale, float speedScale) {
    KXGameSound::sharedEngine()->playEffectById(SOUND_BOOST, false, false);
    KXBox* shot = fireBomb(boxType, getPosition(), scale, 0);
    if (shot == nullptr) return nullptr;
    shot->setSpeedScale(speedScale);
    shot->showSelfEffect(0);
    shot->setIsIgnoreBarrier(false);
    shot->setGravity(getGravity());
    return shot;
}

void KXNpc::showRotateBomb(int boxType) {
    KXBox* shot = fireBomb(boxType, kRotateBombStart, kBombScale, kRotateBombAttack);
    if (shot == nullptr) return;
    // One full turn a second for as long as the box exists; nothing here stops it.
    shot->runAction(stage::RepeatForever::create(stage::RotateBy::create(1.0f, kRotateBombTurn)));
    shot->setIsIgnoreBarrier(false);
}
