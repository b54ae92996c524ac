/*
 * Builds an enemy of the road and holds the small helpers its other code draws on for damage,
 * positions and boxes. The kind is stored first, because the stat row, the display row, the
 * armature name and the special cases are all looked up by it. Default values come next, then the
 * armature, the body size, the running state and the scheduled ticks; the kind's own facing and
 * gravity come last and override the defaults. Level, effects and hero are fetched from the shared
 * mediator at each use and may be null.
 */
#include "actors/KXNpc.h"

#include "actors/ArmatureEvents.h"
#include "actors/KXActor.h"
#include "actors/PlaceholderFrame.h"
#include "stage/base/Log.h"
#include "stage/core/Layer.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

constexpr const char* kTag = "npc";

constexpr int kBodySizeMode = 2;

constexpr int kGoldWorth = 100;
constexpr int kStoneWorth = 8;
constexpr int kMaterialWorth = 1;

// The hero-level rise of an enemy's attack, per level.
constexpr float kAttackRisePerLevel = 0.05f;

}  // namespace

// ----- Creation -----------------------------------------------------------------------

KXNpc* KXNpc::createNpc(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

KXNpc* KXNpc::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<KXNpc>(frame, type);
}

bool KXNpc::init(stage::SpriteFrame* frame, int type) {
    setNpcType(type);
    if (!initWithSpriteFrame(frame)) return false;
    initChildSprite();
    return true;
}

void KXNpc::initChildSprite() {
    // Comes first because it resets the state and sets the road gravity; run later, it would wipe
    // out the running state and the gravity a flying kind gets from initForSpecialNpc.
    initValues();
    const NpcDisplay& display = npcDisplayRow(NpcType);
    const char* name = getArmatureName(NpcType);
    Armature = name != nullptr ? stage::Armature::create(name) : nullptr;
    if (Armature == nullptr) {
        // The enemy still fights and dies; it only has nothing to show.
        STAGE_LOG_ERROR(kTag, "no armature for enemy type %d", NpcType);
    } else {
        // The scale has to be set before changeContentSize, which measures the armature with it.
        Armature->setScale(display.armatureScale);
        // Centred on the width of the placeholder frame, since the body size is set only further
        // down. initValues keeps that same width in bodyWidth, so boundingBox can still find the
        // armature after the resize.
        Armature->setPosition(getContentSize().width / 2, 0);
        Armature->getAnimation()->setSpeedScale(display.animationSpeed);
        addChild(Armature);
        connectArmatureEvents(Armature, this);
    }
    changeContentSize(kBodySizeMode);
    // Forced, so that the gate does not hold back the first state of a new enemy.
    updateState(NPC_STATE_RUN, true);
    scheduleUpdate();
    // The fight tick runs once a second, the skill tick below in each frame.
    schedule(&KXNpc::updateForFightLogic, 1.0f);
    schedule(&KXNpc::updateForSkill);
    initForSpecialNpc();
}

void KXNpc::initValues() {
    attackTimer = 0;
    skillTimer = 0;
    RunWay = 0;
    IsInBack = false;
    IsBackInHit = true;
    Enemy = nullptr;
    IsMoveWithMap = true;
    IsInBigSkillMode = false;
    IsAutoAttack = true;
    IsAutoMove = true;
    IsInBigSkill = false;
    BossSkillType = -1;
    InSuperMode = false;
    // Taken while the content size is still the placeholder frame's; boundingBox relies on this
    // width, not on the later body size.
    bodyWidth = getContentSize().width;
    WeakRank = 0;
    AttackState = 0;
    NpcState = NPC_STATE_STAND;

    setIsOnLand(false);
    setIsOnBlock(false);
    setGravity(kRoadGravity);
    setSpeed(0);
    setStandHighLevel(0);
    setIsIgnoreGravity(false);
    setIsIgnoreBarrier(false);
    setIsPervious(false);
    setType(-1);
    // Makes the placeholder frame itself transparent, as the armature is the enemy's picture.
    setOpacity(0);

    if (!isNpcType(NpcType)) {
        STAGE_LOG_ERROR(kTag, "enemy type %d outside the kinds; it takes the first kind's stats", NpcType);
    }
    const NpcStat& stat = npcStatRow(NpcType);
    // The table values are cut to whole numbers, not rounded.
    HpMax = static_cast<int>(stat.hp);
    Hp = HpMax;
    ExpWith = static_cast<int>(stat.exp);
    IAttackValue = static_cast<int>(stat.attack);
    AttackRange = static_cast<int>(stat.attackRange);
    AttackSpeed = stat.secondsBetweenAttacks;
    SearchRange = stat.searchRange;
    IsBoss = stat.boss != 0;
}

// Derives the body from the armature's size, its scale and the kind's factors. An armature of 200
// by 300 at scale 0.5 with both factors 0.8 gives 80 by 120 in modes 2 and 4, and 80 by 60 in mode
// 3. Without an armature the frame's size stays.
void KXNpc::changeContentSize(int mode) {
    if (Armature == nullptr) return;
    const NpcDisplay& display = npcDisplayRow(NpcType);
    const stage::Size& armatureSize = Armature->getContentSize();
    const float width = armatureSize.width * Armature->getScaleX() * display.bodyWidthFactor;
    const float height = armatureSize.height * Armature->getScaleY() * display.bodyHeightFactor;
    if (mode == 2 || mode == 4) setContentSize(stage::Size(width, height));
    if (mode == 3) setContentSize(stage::Size(width, height / 2));
}

void KXNpc::initForSpecialNpc() {
    idleState = NPC_STATE_RUN;
    // Mirrors each kind once. The kinds that call changeFaceTo again below end up as their
    // armature was drawn: a scale of 0.5 goes to -0.5 and back to 0.5. The others stay mirrored.
    changeFaceTo();
    switch (NpcType) {
        case NPC_MONSTER3_MOB:
        case NPC_MONSTER3_KING:
        case NPC_MONSTER1_MOB:
        case NPC_MONSTER1_KING:
        case NPC_MONSTER2_MOB:
        case NPC_MONSTER2_KING:
            changeFaceTo();
            break;
        case NPC_PET1_MOB:
        case NPC_PET1_KING:
        case NPC_PET2_MOB:
        case NPC_PET2_KING:
            // Replaces the road gravity from initValues; the fight tick tells flyers from walkers
            // by this value.
            setGravity(kFlyingGravity);
            break;
        case NPC_BOSS1_MOB:
        case NPC_MONSTER4_MOB:
        case NPC_MONSTER4_KING:
        case NPC_MONSTER5_MOB:
        case NPC_MONSTER5_KING:
            setGravity(kFlyingGravity);
            changeFaceTo();
            break;
        case NPC_BOSS1_KING:
            // The only kind here that idles standing; the rest keep the running idle state set
            // above.
            idleState = NPC_STATE_STAND;
            setGravity(kFlyingGravity);
            changeFaceTo();
            break;
        default:
            break;
    }
}

// ----- Kinds and values -------------------------------------------------------------------

const char* KXNpc::getArmatureName(int type) {
    return isNpcType(type) ? npcArmatureTable[type] : nullptr;
}

// A value of 0 stands for the enemy's own attack. With 15 at hero level 3 the product is 45, the
// rise 2.25, and 17.25 is cut to 17. Without a hero the level counts as 0 and the attack is not
// raised.
int KXNpc::getAttackValue(int value) {
    const int attack = value == 0 ? IAttackValue : value;
    const KXActor* actor = KXGameMediator::sharedMediator()->getActor();
    const int level = actor != nullptr ? actor->getLevel() : 0;
    // The product is taken as an integer first, the rise in single precision.
    const int product = attack * level;
    return static_cast<int>(static_cast<float>(attack) + static_cast<float>(product) * kAttackRisePerLevel);
}

int KXNpc::getCount(int boxType) {
    if (boxType == BOX_GIFT_GOLD) return kGoldWorth;
    if (boxType == BOX_GIFT_STONE) return kStoneWorth;
    return kMaterialWorth;
}

void KXNpc::changeFaceTo() {
    // Flips only the sign, so the size is kept and a second call restores the first facing.
    if (Armature != nullptr) Armature->setScaleX(-Armature->getScaleX());
}

stage::Vec2 KXNpc::getUpPos() const {
    return getPosition() + stage::Vec2(0, getContentSize().height / 2);
}

stage::Vec2 KXNpc::getLeftPos() const {
    return getPosition() - stage::Vec2(getContentSize().width / 2, 0);
}

stage::Rect KXNpc::boundingBox() const {
    const stage::Size& size = getContentSize();
    const stage::Vec2 anchor = getAnchorPoint();
    const stage::Vec2 armatureAnchor = Armature != nullptr ? Armature->getAnchorPoint() : stage::Vec2();
    // The rectangle is in the node's own space, its left edge measured from the armature's place.
    // With bodyWidth 100, a body of 80 by 120, a node anchor x of 0.5 and an armature anchor of
    // (0.5, 0), x is 50 - 40 = 10 and y is 0. The node's transform then carries it into world
    // space.
    const stage::Rect body(bodyWidth * anchor.x - size.width * armatureAnchor.x,
                           -size.height * armatureAnchor.y, size.width, size.height);
    return nodeToWorldTransform().apply(body);
}

// ----- Run services -------------------------------------------------------------------------

double KXNpc::randomUnit() {
    return stage::GameRandom::get().nextUnit();
}

int KXNpc::drawDamage(int base, int spread) {
    // With base 30 and spread 10 a draw of 0.57 gives 35.7, cut to 35; 40 is not reached, as the
    // draw stays below 1.
    return static_cast<int>(randomUnit() * spread + base);
}

KXMapLayer* KXNpc::map() {
    return KXGameMediator::sharedMediator()->getMapLayer();
}

KXEffectLayer* KXNpc::effects() {
    return KXGameMediator::sharedMediator()->getEffectLayer();
}

// Callers must be ready for null, which comes back without a level, without its batch node, or
// when no box is handed out.
KXBox* KXNpc::placeBox(int boxType, int zOrder, const stage::Vec2& at) {
    KXMapLayer* level = map();
    // Checked before the pool hands out a box, which would then stay listed but never drawn.
    if (level == nullptr || level->getBoxBatchNode() == nullptr) return nullptr;
    KXBox* box = level->createBoxWithType(boxType);
    if (box == nullptr) return nullptr;
    box->setPosition(at);
    level->getBoxBatchNode()->addChild(box, zOrder);
    return box;
}
