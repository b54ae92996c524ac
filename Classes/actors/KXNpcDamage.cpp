// What a hit does to an enemy: the label, the counts, the flinch and knock-back,
// the weak parts breaking off, and the death with its flying pieces, the hero's
// rewards and a boss's gifts.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSound.h"
#include "app/Singleton.h"
#include "app/SoundId.h"
#include "app/TaskKind.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/core/Layer.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/Bone.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/ZQComboLayer.h"

namespace {

constexpr stage::Vec2 kLabelOffset = {10, 0};
constexpr int kScorePerHitPerType = 10;

// The smoke of an ordinary monster's hit: a particle kind of no burst of its own.
constexpr int kDarkSmokeKind = -1;
constexpr float kPartFlashSeconds = 0.2f;

constexpr float kBreakSpread = 1.0f;
constexpr float kDeathSpread = 1.5f;

constexpr int kWorldHolderTag = 1;
constexpr int kDeathHolderZ = 1000;
// Has to be longer than the 0.7 s turn and the 0.8 s jump of the pieces in partBombEffect, or they
// would vanish in mid-air.
constexpr float kDeathHolderSeconds = 0.85f;

// The super-mode boss's small gold gift.
constexpr stage::Vec2 kSuperModeGiftOffset = {0, 50};
constexpr float kSuperModeGiftScale = 0.3f;
constexpr float kSuperModeGiftGrowScale = 1.1f;
constexpr float kSuperModeGiftGrowSeconds = 0.2f;
constexpr float kSuperModeGiftSpeedScale = -0.65f;
constexpr float kSuperModeGiftFlySpeed = 750;

// A boss's gifts.
constexpr int kGiftsInNormalRun = 4;
// More than one row of the gift table holds, so bossGiftAt runs on into the following row.
constexpr int kGiftsInBlackHoleRun = 8;
constexpr int kGiftZ = 21;
constexpr stage::Vec2 kGiftStartOffset = {50, 100};
constexpr float kGiftSpeedScale = -0.25f;
constexpr float kGiftJumpSeconds = 0.3f;

// The weak-part rank that the current hit points call for.
constexpr int kCurrentRank = -1;

// Null for a type outside the table; each caller tests for it before reading.
const NpcBones* bonesOf(int type) {
    return isNpcType(type) ? &npcBoneTable[type] : nullptr;
}

}  // namespace

// ----- A hit -----------------------------------------------------------------------------------------

void KXNpc::showDamageLabel(int value) {
    KXEffectLayer* layer = effects();
    if (layer == nullptr) return;
    // The label shows ten times the value with a random last digit: a hit of -35 and a draw of
    // 0.45 give -350 + 4 = -346. This is for show only, as updateHp gets the plain value.
    const int digit = static_cast<int>(randomUnit() * 10);
    char text[16];
    std::snprintf(text, sizeof text, "%d", value * 10 + digit);
    layer->showLabelBMFont(LABEL_NPC_DAMAGE, getWorldPos(getUpPos() + kLabelOffset), text);
}

void KXNpc::beHit(int value, bool knockBack) {
    // An enemy at zero hit points only shows the number. The return keeps further hits from adding
    // to the combo, the score or the kill count.
    if (Hp == 0) {
        showDamageLabel(value);
        return;
    }
    if (InSuperMode) {
        // It gains what the hit will take, so its hit points never fall.
        Hp += std::abs(value);
        superModeBehit();
    }
    if (IsInBigSkillMode) return;
    KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer();
    if (control != nullptr) {
        if (control->getComboLayer() != nullptr) control->getComboLayer()->showCombo(1);
        // Higher types score more for each hit: type 3 gives (3 + 1) * 10 = 40.
        control->score += (NpcType + 1) * kScorePerHitPerType;
    }
    // This call does more than ask: it may end the skill. On true the damage is taken and nothing
    // else happens, with no hit state, knock-back or flash that would disturb the running skill.
    if (beHitWhenInSkill()) {
        updateHp(value);
        showDamageLabel(value);
        return;
    }
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    // A hero who is missing or out of hit points deals no ordinary damage.
    if (actor == nullptr || actor->getHp() <= 0) return;
    updateHp(value);
    updateState(NPC_STATE_BE_HIT, true);
    // The hit may find the enemy hidden or faded, so it is made fully visible for the hit
    // animation.
    setVisible(true);
    if (Armature != nullptr) Armature->setOpacity(255);
    // Tested after updateHp, so it is this hit that brought the enemy to zero; the next one
    // returns at the top.
    if (Hp == 0 && control != nullptr) control->updateForKillCount(1);
    showDamageLabel(value);
    if (knockBack) beHitBackEffect();
    beHitEffect();
}

// Damage is negative and is added. The super-mode gain in beHit goes straight to Hp because the
// limit here would swallow it: at 500 of 500, a hit of -30 makes 530 and then 500 again. The inner
// max keeps the upper limit from falling below zero, which std::clamp does not allow.
void KXNpc::updateHp(int value) {
    Hp = std::clamp(Hp + value, 0, std::max(HpMax, 0));
}

void KXNpc::superModeBehit() {
    KXBox* gift = placeBox(BOX_GIFT_GOLD, kGiftZ, getPosition() + kSuperModeGiftOffset);
    if (gift == nullptr) return;
    gift->setScale(kSuperModeGiftScale);
    // Worth 0 to 9: a draw of 0.45 gives 4.
    gift->setAttackValue(static_cast<int>(randomUnit() * 10));
    // Nothing may pull the gift down or stop it on its flight to the hero.
    gift->setIsIgnoreGravity(true);
    gift->setIsIgnoreBarrier(true);
    gift->setIsIgnoreBlank(true);
    gift->setSpeedScale(kSuperModeGiftSpeedScale);
    gift->runAction(stage::ScaleTo::create(kSuperModeGiftGrowSeconds, kSuperModeGiftGrowScale));
    gift->flyToAim(KXGameMediator::sharedMediator()->getActor(), kSuperModeGiftFlySpeed);
}

// True means that the boss takes the damage and its skill goes on; false means an ordinary hit.
// Where the skill breaks, bossSkillEnd runs first, so its idle state and resting spot are set
// before beHit puts the boss into the hit state.
bool KXNpc::beHitWhenInSkill() {
    if (!IsInBigSkill) return false;
    switch (BossSkillType) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // The boss takes the damage without flinching.
            return true;
        case 2:
            // A hit breaks the light-ball skill; its end takes the ball away.
            bossSkillEnd();
            return false;
        default:
            bossSkillEnd();
            return false;
    }
}

void KXNpc::beHitBackEffect() {
    if (!IsBackInHit) return;
    switch (NpcType) {
        case NPC_PET1_KING:
        case NPC_PET2_KING:
        case NPC_MONSTER4_KING:
        case NPC_MONSTER5_KING:
            return;
        case NPC_MONSTER1_KING:
            // The lunge sets the position as well and would fight with the push. Stopped here, it
            // does not bring the boss back to its start.
            stopActionByTag(kLungeActionTag);
            runAction(stage::MoveBy::create(0.3f, stage::Vec2(150, 0)));
            jump(300, false);
            return;
        case NPC_MONSTER2_KING:
            stopActionByTag(kLungeActionTag);
            runAction(stage::MoveBy::create(0.3f, stage::Vec2(50, 0)));
            jump(200, false);
            return;
        default:
            runAction(stage::MoveBy::create(0.2f, stage::Vec2(150, 0)));
            return;
    }
}

void KXNpc::beHitEffect() {
    // Ordinary monsters get smoke only; the flash and the breaking parts below are for bosses.
    if (!IsBoss) {
        if (KXMapLayer* level = map()) level->showEffect(getWorldPos(stage::Vec2()), kDarkSmokeKind);
        return;
    }
    if (Armature != nullptr) {
        // The hit points are already lowered here, so the part that flashes belongs to the rank
        // after this hit.
        const char* flashed = getWeakRectName(kCurrentRank);
        if (flashed != nullptr) showBeHitEffectOnPart(Armature->getBone(flashed));
    }
    // At most one part breaks per hit; a hit past two thresholds breaks the second on the next hit.
    if (WeakRank < getWeakRank()) {
        // With no parent the part is only hidden and no piece flies; pieces are thrown at death.
        partBombEffect(getWeakRectName(WeakRank), kBreakSpread, nullptr);
        // Must come before the count goes up, because it finds the broken part's name through
        // WeakRank.
        SpecialChangeWithPartBomb();
        ++WeakRank;
    }
}

void KXNpc::showBeHitEffectOnPart(stage::Node* part) {
    if (part == nullptr) return;
    part->runAction(stage::Sequence::create(stage::TintTo::create(kPartFlashSeconds, 255, 0, 0),
                                            stage::TintTo::create(kPartFlashSeconds, 255, 255, 255)));
}

stage::Rect KXNpc::getWeakRect() {
    return boundingBox();
}

stage::Node* KXNpc::getWeakNode() {
    return this;
}

// ----- Weak parts ---------------------------------------------------------------------------------------

int KXNpc::getWeakRank() {
    const NpcBones* bones = bonesOf(NpcType);
    const int parts = bones != nullptr ? bones->weakPartCount : 0;
    if (parts == 0) return 0;
    // With 900 hit points and 3 parts a step is 300: at 650 left the rank is 250 / 300 = 0, at 600
    // it is 1, at 250 it is 2. At 0 left it would be 3, which is out of range and becomes 0, so a
    // killing blow breaks no part here.
    const int step = HpMax / parts;
    // Fewer hit points than parts would make the step 0 and the division below fail.
    if (step <= 0) return 0;
    const int rank = (HpMax - Hp) / step;
    return rank < parts ? rank : 0;
}

// Takes a fixed rank, or kCurrentRank for the one the hit points call for now. Null stands for no
// such part, which partBombEffect accepts but strcmp would not.
const char* KXNpc::getWeakRectName(int rank) {
    const NpcBones* bones = bonesOf(NpcType);
    if (bones == nullptr || bones->weakPartCount == 0) return nullptr;
    if (rank == kCurrentRank) rank = getWeakRank();
    if (rank < 0 || rank >= bones->weakPartCount) return nullptr;
    return bones->weakParts[rank];
}

const char* KXNpc::getBombPartName(int index) {
    const NpcBones* bones = bonesOf(NpcType);
    // An end mark and not null, because deathEffect walks the list with strcmp until it meets this
    // name.
    if (bones == nullptr || index < 0 || index >= bones->deathPieceCount) return kBombPartListEnd;
    return bones->deathPieces[index];
}

void KXNpc::SpecialChangeWithPartBomb() {
    // WeakRank still names the part that is breaking, as it is raised only after this call.
    const char* part = getWeakRectName(WeakRank);
    if (part == nullptr || std::strcmp(part, "wings") != 0) return;
    if (NpcType == NPC_PET1_KING || NpcType == NPC_PET2_KING) setGravity(kHeavyFlyingGravity);
    if (NpcType == NPC_BOSS1_KING) {
        // It lands and fights on foot.
        setGravity(kRoadGravity);
        // Without this the boss would go back to its flying idle state, for one when bossSkillEnd
        // restores idleState.
        idleState = NPC_STATE_RUN;
    }
}

void KXNpc::partBombEffect(const char* bone, float spread, stage::Node* parent) {
    if (Armature == nullptr || bone == nullptr) return;
    stage::Bone* part = Armature->getBone(bone);
    // The tag marks a bone as already broken. It keeps deathEffect from throwing a part a second
    // time.
    if (part == nullptr || part->getTag() == kBrokenBoneTag) return;
    part->setTag(kBrokenBoneTag);
    // The bone is made transparent and stays in the skeleton, so the animation goes on as before.
    part->setOpacity(0);
    if (parent == nullptr) return;

    // The piece starts where the part was drawn, in the world holder's space.
    stage::Node* display = part->getDisplayRenderNode();
    stage::Vec2 at =
        (display != nullptr ? display : static_cast<stage::Node*>(part))->convertToWorldSpace({});
    KXMapLayer* level = map();
    if (stage::Node* holder = level != nullptr ? level->getChildByTag(kWorldHolderTag) : nullptr)
        at = holder->convertToNodeSpace(at);

    // The piece is a new sprite with the part's first picture. Without that frame the part just
    // disappears.
    stage::Sprite* piece = stage::Sprite::createWithSpriteFrameName(part->getFirstDisplayFrameName());
    if (piece == nullptr) return;
    piece->setPosition(at);
    // Blend and scale are copied from the armature so that the piece looks like the part it
    // replaces.
    piece->setBlendFunc(Armature->getBlendFunc());
    piece->setScale(Armature->getScaleX(), Armature->getScaleY());
    parent->addChild(piece);
    const float turn = static_cast<float>(randomUnit());
    const float sideways = static_cast<float>(randomUnit());
    const float fall = static_cast<float>(randomUnit());
    const float height = static_cast<float>(randomUnit());
    // With sideways and fall at 0.5 and a spread of 1.5 the piece lands (0 + 100) * 1.5 = 150 to
    // the right and 50 + 250 = 300 below. The spread widens only the sideways flight.
    const stage::Vec2 flight(((sideways - 0.5f) * 500 + 100) * spread, -(100 * fall) - 250);
    piece->runAction(stage::Spawn::create(stage::RotateBy::create(0.7f, 360 + 300 * turn),
                                          stage::JumpBy::create(0.8f, flight, 300 * height + 100, 1)));
}

// ----- Death ---------------------------------------------------------------------------------------------

void KXNpc::deathEffect() {
    KXMapLayer* level = map();
    stage::Node* world = level != nullptr ? level->getChildByTag(kWorldHolderTag) : nullptr;
    // Without a world holder this stays null; the parts are then still hidden, but no pieces fly.
    stage::Layer* holder = world != nullptr ? stage::Layer::create() : nullptr;
    if (holder != nullptr) {
        // At the world's origin, so the places partBombEffect works out in the world holder's
        // space hold for its children too.
        holder->setPosition(0, 0);
        world->addChild(holder, kDeathHolderZ);
        // The pieces hang on this layer and not on the enemy, so they can finish their flight when
        // the enemy is gone. One timer then takes them all away together.
        holder->runAction(stage::Sequence::create(
            stage::DelayTime::create(kDeathHolderSeconds),
            stage::CallFuncN::create([level](stage::Node* node) { level->removeSelfCallBack(node); })));
    }
    // Parts that broke off before are not thrown again.
    for (int i = 0; std::strcmp(getBombPartName(i), kBombPartListEnd) != 0; ++i)
        partBombEffect(getBombPartName(i), kDeathSpread, holder);
}

void KXNpc::death() {
    // The hero's flying collision kills directly; an enemy already out dies no second time.
    if (getIsRemove()) return;
    // Comes first, while the armature and the position the pieces start from are still there.
    deathEffect();
    if (effects() != nullptr) effects()->playAnimateForBomb(getWorldPos(stage::Vec2()), PARTICLE_SUCCEED);
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (IsBoss) {
        KXGameSound::sharedEngine()->playEffectById(SOUND_ENEMY_DEAD, false, false);
        if (actor != nullptr) {
            actor->setIsInProtected(true);
            // Grows with the type: a boss of type 4 adds 5.
            actor->setGlCount(actor->getGlCount() + NpcType + 1);
        }
    } else {
        KXGameSound::sharedEngine()->playEffectById(SOUND_DIE, false, false);
    }
    bombForCoinAndPower();
    deathCallBack();
    Singleton<ZQTaskSystem>::getInstance()->checkTask(IsBoss ? TASK_BOSS : TASK_KILL, 1);
}

void KXNpc::deathCallBack() {
    // Only marks the enemy as out; the mark is also what makes a second call of death return at
    // once.
    setIsRemove(true);
    // Safe inside the enemy's own update: the scheduler allows a timer to go in its callback.
    unscheduleAllTimers();
}

void KXNpc::bombForCoinAndPower() {
    KXGameMediator* registry = KXGameMediator::sharedMediator();
    if (IsBoss)
        throwGiftWithType(registry->getGameType() == GAME_BLACK_HOLE ? kGiftsInBlackHoleRun
                                                                     : kGiftsInNormalRun);
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    if (actor != nullptr && !actor->getIsSuperMan() && registry->getGameHudLayer() != nullptr)
        registry->getGameHudLayer()->updateChangeBodyPowerWithAdd(
            (static_cast<float>(NpcType) * 0.2f + 0.2f) * 5);
    if (actor != nullptr) actor->updateExp(ExpWith);
    // The same ExpWith counts twice, as the hero's experience and as score, and the score is added
    // even without a hero.
    if (KXControlLayer* control = registry->getControlLayer()) control->score += ExpWith;
}

// ----- Gifts ---------------------------------------------------------------------------------------------

int KXNpc::bossGiftAt(int index) const {
    const int row = isNpcType(NpcType) ? bossGiftRowTable[NpcType] : -1;
    if (row < 0) return -1;
    constexpr int kGiftCount = kBossGiftRowCount * kBossGiftsPerRow;
    // Rows and gifts as one running number. An index past the boss's own row reaches into the
    // next: if a row held 4, row 2 with index 5 would be 13, the second gift of row 3.
    int flat = row * kBossGiftsPerRow + index;
    // Past the table's end (the last row's boss in a black-hole run) the boss
    // throws its own row again, so the index never leaves the table.
    if (flat >= kGiftCount) flat = row * kBossGiftsPerRow + index % kBossGiftsPerRow;
    return bossGiftTable[flat / kBossGiftsPerRow][flat % kBossGiftsPerRow];
}

void KXNpc::throwGiftWithType(int count) {
    if (!IsBoss) return;
    for (int i = 0; i < count; ++i) {
        const int giftType = bossGiftAt(i);
        // A negative type means that the boss has no gift row, so the loop can stop at the first
        // one.
        if (giftType < 0) return;
        // The gifts land in a shallow bow to the right: offsets (0, 120), (120, 90), (240, 120)
        // and (360, 150) for the first four.
        const stage::Vec2 target =
            getPosition() +
            stage::Vec2(120.0f * static_cast<float>(i), 30.0f * static_cast<float>(std::abs(i - 1)) + 90);
        throwOneGift(giftType, target);
    }
}

void KXNpc::throwOneGift(int boxType, const stage::Vec2& target) {
    KXBox* gift = placeBox(boxType, kGiftZ, getPosition() + kGiftStartOffset);
    if (gift == nullptr) return;
    KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    // In the plane the gift keeps the box defaults and stays in the air where it lands.
    if (actor == nullptr || !actor->getIsInPlane()) {
        gift->setIsIgnoreGravity(false);
        gift->setIsIgnoreBarrier(false);
        gift->setSpeedScale(kGiftSpeedScale);
        gift->setIsIgnoreBlank(true);
    }
    gift->setAttackValue(getCount(boxType));
    // The height of the arc is drawn for each gift: a draw of 0.5 gives 100 + 40 = 140, and the 40
    // keeps even the lowest throw a visible hop.
    gift->runAction(
        stage::JumpTo::create(kGiftJumpSeconds, target, 200 * static_cast<float>(randomUnit()) + 40, 1));
}
