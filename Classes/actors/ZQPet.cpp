/*
 * Turns a timer into strikes by way of the armature: a try that finds an enemy ahead only starts
 * the attack movement. The damage comes later, when a frame event names the attack, which searches
 * afresh and either hits at once by lightning or launches a homing shot from a bone. The end of
 * the movement puts the pet back to idle. Type picks the stats, armature, search and sound, so it
 * must be valid and set before the rest of the setup. Enemies, shots and effects are reached
 * through the mediator's layers, and the pet does without a layer that is null.
 */
#include "actors/ZQPet.h"

#include <cstddef>

#include "actors/ArmatureEvents.h"
#include "actors/KXNpc.h"
#include "actors/PlaceholderFrame.h"
#include "app/KXGameSound.h"
#include "app/SoundId.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Layer.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/Bone.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerTables.h"

namespace {

constexpr const char* kTag = "pet";

// Indexed by the pet's type, so the order has to follow the PET_TYPE values.
constexpr const char* kArmatureNames[kPetTypeCount] = {"cw1", "cw2", "cw3"};
constexpr const char* kIdleMovement = "PF_1";
constexpr const char* kAttackMovement = "ATK";

constexpr float kGravity = 350;
// The wheel and the arrow home in at this speed.
constexpr float kShotSpeed = 1000;
// Where the wheel and the arrow leave the pet's body.
constexpr const char* kWheelBone = "Layer30";
constexpr const char* kArrowBone = "Layer9";

KXMapLayer* runMap() {
    return KXGameMediator::sharedMediator()->getMapLayer();
}

KXEffectLayer* runEffects() {
    return KXGameMediator::sharedMediator()->getEffectLayer();
}

// An enemy can have hit points left and already be marked for removal, so both are tested before
// it counts as a target.
bool isLiving(const KXNpc* npc) {
    return npc->getHp() > 0 && !npc->getIsRemove();
}

// The y of the road line an enemy stands on.
float standHeightOf(const KXNpc* npc) {
    const int level = npc->getStandHighLevel();
    // A level outside the table, such as -1, takes the height of entry 0 instead of reading out of
    // bounds.
    const bool known = level >= 0 && static_cast<std::size_t>(level) < roadStandHeightTable.size();
    return static_cast<float>(roadStandHeightTable[known ? static_cast<std::size_t>(level) : 0]);
}

}  // namespace

// ----- Creation ------------------------------------------------------------------------------------

ZQPet* ZQPet::createPet(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

ZQPet* ZQPet::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<ZQPet>(frame, type);
}

bool ZQPet::init(stage::SpriteFrame* frame, int type) {
    // The creators pass only the three kinds; anything else makes no pet.
    if (!isPetType(type)) {
        STAGE_LOG_ERROR(kTag, "pet type %d is no pet kind", type);
        return false;
    }
    // The type is stored before initChildSprite, which indexes petStatTable with it unchecked; the
    // test above is what keeps that read inside the table.
    setType(type);
    if (!initWithSpriteFrame(frame)) return false;
    initChildSprite();
    return true;
}

void ZQPet::initChildSprite() {
    const PetStat& stat = petStatTable[Type];
    Gravity = kGravity;
    IsIgnoreGravity = false;
    Speed = 0;
    // The fraction of the table's attack is dropped: 12.8 would become 12.
    AttackValue = static_cast<int>(stat.baseAttack);
    AttackSpeed = stat.secondsBetweenAttacks;
    ArmatureScale = stat.armatureScale;
    Aim = nullptr;
    State = kStateIdle;
    IsCanAttack = true;
    // The pet is drawn by its armature; its own picture stays transparent.
    setOpacity(0);

    Armature = stage::Armature::create(getArmatureName(Type));
    if (Armature == nullptr) {
        // It hovers and tries, but without a body no attack event ever comes.
        STAGE_LOG_ERROR(kTag, "no armature for pet type %d", Type);
    } else {
        Armature->setScale(ArmatureScale);
        Armature->getAnimation()->play(kIdleMovement);
        // The armature's origin goes to the middle of the placeholder's bottom edge, since a
        // child's position counts from its parent's lower left corner.
        Armature->setPosition(getContentSize().width / 2, 0);
        addChild(Armature);
        // Without this link the attack movement would play but never strike, and its end would not
        // bring the pet back to idle.
        connectArmatureEvents(Armature, this);
    }
    scheduleUpdate();
    // The interval is handed over here once; setAttackSpeed only stores a number and does not
    // restart this timer.
    schedule(&ZQPet::updateAttack, AttackSpeed);
}

const char* ZQPet::getArmatureName(int type) {
    return isPetType(type) ? kArmatureNames[type] : nullptr;
}

void ZQPet::update(float /*dt*/) {}

// ----- Attack tries ----------------------------------------------------------------------------------

void ZQPet::updateAttack(float /*dt*/) {
    if (!IsCanAttack) return;
    // The enemy found here only decides whether to start the movement; it is not stored, so no
    // pointer to it can go stale before the strike.
    KXNpc* target = Type == PET_TYPE_CW3 ? attackThunderLightSearchEnemy() : attackNormalSearchEnemy();
    if (target != nullptr) updateState(kStateAttacking);
}

KXNpc* ZQPet::attackNormalSearchEnemy() {
    return firstAhead(false);
}

KXNpc* ZQPet::attackThunderLightSearchEnemy() {
    return firstAhead(true);
}

// Goes by the order of the level's enemy array, not by distance: with the pet at x 200 and enemies
// listed at 700 and then 400, the normal search returns the one at 700.
KXNpc* ZQPet::firstAhead(bool onLandFirst) {
    KXMapLayer* level = runMap();
    if (level == nullptr || level->getNpcArray() == nullptr) return nullptr;
    const float right = stage::Director::get().getWinSize().width;
    KXNpc* first = nullptr;
    for (KXNpc* npc : *level->getNpcArray()) {
        const float x = npc->getPositionX();
        // Both bounds are exclusive: an enemy level with the pet or exactly on the screen's right
        // edge is passed over.
        if (x <= getPositionX() || x >= right || !isLiving(npc)) continue;
        if (!onLandFirst || npc->getIsOnLand()) return npc;
        // Reached only in the road-first search, for an enemy off the road. The first such enemy
        // is kept as the fallback while the loop goes on looking for one on a road.
        if (first == nullptr) first = npc;
    }
    return first;
}

void ZQPet::updateState(int state) {
    State = state;
    if (state == kStateAttacking) {
        // From its start, also when the last strike still plays.
        playAnimateByName(kAttackMovement);
        // The kind is added to the first sound id, so the three sounds must have consecutive ids
        // in the order of the kinds: kind 2 plays SOUND_FAN_BLADE + 2.
        KXGameSound::sharedEngine()->playEffectById(SOUND_FAN_BLADE + Type, false, false);
    } else if (state == kStateIdle) {
        playAnimateByName(kIdleMovement);
    }
}

void ZQPet::playAnimateByName(const char* name) {
    if (Armature != nullptr && name != nullptr) Armature->getAnimation()->play(name);
}

// ----- Armature events -------------------------------------------------------------------------------

void ZQPet::onFrameEvent(stage::Bone* /*bone*/, const std::string& eventName, int /*originFrameIndex*/,
                         int /*currentFrameIndex*/) {
    // The armature data chooses the attack by these names, not Type, so they must match its frame
    // events exactly; any other event is ignored.
    if (eventName == "thunder_light")
        attack(kAttackThunderLight);
    else if (eventName == "jinlun_bullet")
        attack(kAttackJinLunBullet);
    else if (eventName == "arrow_bullet")
        attack(kAttackArrowBullet);
}

void ZQPet::animationEvent(stage::Armature* /*armature*/, stage::MovementEventType movementType,
                           const std::string& movementId) {
    // The idle movement's own completion is left out, or each one would start idle again.
    if (movementType == stage::MovementEventType::Complete && movementId == kAttackMovement)
        updateState(kStateIdle);
}

// ----- Attacks: each searches again, the target of the try may be gone ------------------------------------

void ZQPet::attack(int kind) {
    switch (kind) {
        case kAttackThunderLight:
            attackThunderLight();
            break;
        case kAttackJinLunBullet:
            attackJinLunBullet();
            break;
        case kAttackArrowBullet:
            attackArrowBullet();
            break;
        default:
            break;
    }
}

void ZQPet::attackThunderLight() {
    KXNpc* target = attackThunderLightSearchEnemy();
    if (target == nullptr) return;
    // Damage is passed as a negative change, so an attack of 30 arrives as -30. The target is
    // still read below, so it must outlive this call even when the hit kills it.
    target->beHit(-AttackValue, true);
    const stage::Vec2 body = target->getWorldPos(stage::Vec2());
    // On a road the bolt lands on its line; in the air on the enemy itself.
    const stage::Vec2 strike =
        target->getIsOnLand() ? stage::Vec2(target->getPositionX(), standHeightOf(target)) : body;
    // Without an effect layer only the pictures are lost; the damage is already done and the sound
    // still plays.
    if (KXEffectLayer* effects = runEffects()) {
        effects->playAnimateForBombSprite(strike, BOMB_BIRD_FIRE);
        effects->playAnimateForBombSprite(body, BOMB_LIGHT_RED);
    }
    KXGameSound::sharedEngine()->playEffectById(SOUND_HIT, false, false);
}

void ZQPet::attackJinLunBullet() {
    if (KXNpc* target = attackNormalSearchEnemy()) shootFromBone(kWheelBone, BOX_PET_WHEEL, target);
}

void ZQPet::attackArrowBullet() {
    if (KXNpc* target = attackNormalSearchEnemy()) shootFromBone(kArrowBone, BOX_PET_ARROW, target);
}

// Gives up without a shot when the armature, the bone, its picture, the level or its box node is
// missing, so the strike then passes with no damage.
void ZQPet::shootFromBone(const char* boneName, int boxType, KXNpc* target) {
    stage::Bone* bone = Armature != nullptr ? Armature->getBone(boneName) : nullptr;
    if (bone == nullptr || bone->displaysNothing()) return;
    KXMapLayer* level = runMap();
    if (level == nullptr || level->getBoxBatchNode() == nullptr) return;
    const stage::Node* display = bone->getDisplayRenderNode();
    // The point goes through world coordinates because the bone's picture and the shots hang under
    // different parents: out of the picture's space here, into the box node's space on the next
    // line.
    const stage::Vec2 world = display->convertToWorldSpace(display->getAnchorPointInPoints());
    KXBox* shot = level->addBullet(boxType, level->getBoxBatchNode()->convertToNodeSpace(world));
    if (shot == nullptr) return;
    shot->flyToAim(target, kShotSpeed);
    // The shot takes the armature's scale, so it stays in proportion to the pet that fired it.
    shot->setScale(ArmatureScale);
    shot->showSelfEffect(0);
    // The shot gets the attack value held at launch, and its damage is not dealt here.
    shot->setAttackValue(AttackValue);
}

// ----- Leaving -----------------------------------------------------------------------------------------

void ZQPet::callBackForRemoveSelf(stage::Node* pet) {
    // Cleared first: the removal may drop the last reference to this pet.
    if (KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer())
        if (control->getPet() == this) control->setPet(nullptr);
    // Removes the node passed in, while the control layer is cleared only if it holds this very
    // pet; a null argument removes nothing.
    if (pet != nullptr) pet->removeFromParent(true);
}
