/*
 * Builds the hero and gives him his starting state, then offers the small helpers that his other
 * sources share. Creation runs from the factory through init to initChildSprite, which reads the
 * saved levels, derives the combat values from them, attaches the armature and effect pictures,
 * and last starts the per-frame update. The stat table row is chosen by form, so the same
 * derivation serves both the normal and the transformed hero. Collision size and rectangle follow
 * either the armature or the current ride. The helpers reach the run's layers through the registry
 * and do nothing when the layer they need is absent.
 */
#include "actors/KXActor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ArmatureEvents.h"
#include "actors/HeroStatTable.h"
#include "actors/PlaceholderFrame.h"
#include "app/AnimatePacker3.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/Singleton.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/media/Animate.h"
#include "stage/media/Sprite.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"

namespace {

// The fly effect, the shield and the hit flash start on this same picture and stay hidden until
// they are needed.
constexpr const char* kEffectFrame = "game_hero_effect0.png";
// Z-orders relative to the armature's.
constexpr int kArmatureZ = 0;
constexpr int kFlyEffectZ = kArmatureZ - 1;
constexpr int kShieldZ = kArmatureZ + 1;
constexpr int kHitFlashZ = kArmatureZ + 1;

// The map's dimming overlay is its child with this tag; the hero's big moments
// scale it up and fade it in, then fade it out.
constexpr int kMapOverlayTag = 100;
constexpr float kOverlayScale = 1.5f;
// Opacity runs from 0 to 255, so 170 leaves the map about one third visible where the overlay is
// fully opaque.
constexpr std::uint8_t kOverlayOpacity = 170;
constexpr float kOverlayOutSeconds = 0.3f;

// A hidden effect picture of the hero; null (logged by the cache) when its frame is missing.
stage::Sprite* addHiddenEffect(KXActor* hero, int z) {
    // The hero's child list keeps the sprite alive, and the fields that receive the result are
    // plain pointers. They stay null when the frame is missing, so code that shows an effect has
    // to test them first.
    stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(kEffectFrame);
    if (sprite == nullptr) return nullptr;
    sprite->setVisible(false);
    hero->addChild(sprite, z);
    return sprite;
}

}  // namespace

KXActor* KXActor::createActor(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

KXActor* KXActor::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<KXActor>(frame, type);
}

const char* KXActor::getArmatureName(int type) {
    return type == 0 ? "boy1" : nullptr;
}

// Type is stored before anything is built because the armature's name and its display row are both
// looked up from it. On a false return no children exist and AttackedArray is still null, which
// the destructor allows for.
bool KXActor::init(stage::SpriteFrame* frame, int type) {
    Type = type;
    if (!initWithSpriteFrame(frame)) return false;
    initChildSprite();
    return true;
}

KXActor::~KXActor() {
    if (AttackedArray != nullptr) AttackedArray->release();
}

// The order matters: initValues computes attack, power and hit points from the levels that
// initSaveLevelData has just read, and initArmature centres the armature on the content size the
// sprite frame gave. Running the values first would build a level 0 hero whatever was saved.
void KXActor::initChildSprite() {
    initSaveLevelData();
    initValues();
    AttackedArray = stage::RefList<stage::Ref>::create();
    // This reference is the hero's own and is given back in the destructor; it keeps the list
    // alive between frames.
    if (AttackedArray != nullptr) AttackedArray->retain();
    initArmature(getArmatureName(Type), 0.0f);
    flyEffectSprite = addHiddenEffect(this, kFlyEffectZ);
    shieldSprite = addHiddenEffect(this, kShieldZ);
    hitFlashSprite = addHiddenEffect(this, kHitFlashZ);
    initTipsOnHead();
    initForBadEffect();
    initGatherPowerEffect();
    initLevelUp();
    // Scheduled last, so the first update finds the children and values in place.
    schedule(&KXActor::update);
}

void KXActor::initSaveLevelData() {
    Level = savedLevel();
    AttackNormalLevel = savedAttributeLevel(SAVE_ATTACK_NORMAL_LEVEL);
    AttackXXLevel = savedAttributeLevel(SAVE_ATTACK_XX_LEVEL);
    AttackXXXLevel = savedAttributeLevel(SAVE_ATTACK_XXX_LEVEL);
    HpLevel = savedAttributeLevel(SAVE_HP_LEVEL);
    PowerLevel = savedAttributeLevel(SAVE_POWER_LEVEL);
    Skill1Level = savedAttributeLevel(SAVE_SKILL1_LEVEL);
    Skill2Level = savedAttributeLevel(SAVE_SKILL2_LEVEL);
}

namespace {

// A damaged entry would overflow the experience and stat arithmetic.
int boundedSavedLevel(int id, const char* what) {
    const int stored = KXGameSave::sharedGameSave()->getDataById(id, false);
    // A stored 1500 is played as 999 and a stored -3 as 0. Only the returned value is bounded;
    // nothing is written back to the save.
    const int level = std::clamp(stored, 0, KXActor::kMaxLevel);
    if (level != stored)
        STAGE_LOG_WARN("actors", "Saved %s %d is out of range; the hero plays at level %d", what, stored,
                       level);
    return level;
}

}  // namespace

int KXActor::savedLevel() {
    return boundedSavedLevel(SAVE_LEVEL, "level");
}

int KXActor::savedAttributeLevel(int id) {
    // The temporary string lives until the end of this full expression, so the pointer from c_str
    // stays valid for the whole call, including its log line.
    return boundedSavedLevel(id, ("attribute level " + std::to_string(id)).c_str());
}

// Puts the run state back to a normal-form hero in the air, without ride, shield or timed effect.
// It expects the level fields to be loaded already, and it also refills the hit points through
// initDataWithSaveLevelAndType.
void KXActor::initValues() {
    IsOnLand = false;
    IsOnBlock = false;
    IsDizzy = false;
    Speed = 0;
    IsInBigSkill = false;
    jumpCount = 0;
    GoldCount = 0;
    GlCount = 0;
    updateJumpTimes();
    initDataWithSaveLevelAndType(HERO_FORM_NORMAL);
    BaseJumpHigh = heroStat(HERO_FORM_NORMAL, HERO_STAT_JUMP_HIGH);
    CurrentExpMax = expNeededAt(Level);
    Exp = KXGameSave::sharedGameSave()->getDataById(SAVE_EXP, false);
    ActorGravity = kGravity;
    IsFlying = false;
    IsAutoCoin = false;
    IsHuge = false;
    IsInCar = false;
    IsInPlane = false;
    IsSuperMan = false;
    StandHighLevel = 0;
    MaxLeftPosX = kHoldX;
    IsGatherPower = false;
    LandSpeedChangeValue = 0;
    IsIgnoreGravity = false;
    EquipType = 0;
    Enemy = nullptr;
    Mount = nullptr;
    IsBindX = true;
    LandCollideType = 5;
    IsWithDefense = false;
    AttackState = ATTACK_NONE;
    IsInProtected = false;
    // Keeps the width of the sprite frame, before changeContentSize replaces the content size with
    // that of the armature or a ride. boundingBox needs this original width to find where the
    // armature stands.
    baseWidth = getContentSize().width;
    DownWait = false;
    // Everything the player sees of the hero is drawn by his children.
    setOpacity(0);
    setRotation(0);
    changeTimeLeft = 0;
}

void KXActor::updateJumpTimes() {
    MaxJumpTimes = 2;
}

int KXActor::expNeededAt(int level) {
    // Level 10 needs 12 × 100 + 100 = 1300. At the level cap of 999 the result is 11,976,112,
    // which still fits an int.
    return 12 * level * level + 100;
}

// Each attack is the hero's level times the form's attack per level, plus that attack's base and
// its growth per attribute level. At level 3 with normal attack level 2, the first attack is 24 +
// 15 + 20 × 2 = 79 in normal form and 36 + 30 + 40 × 2 = 146 transformed. The form indexes the
// table unchecked, so it must be a HERO_FORM value. Skills and power leave the hero's level out.
void KXActor::initDataWithSaveLevelAndType(int form) {
    // A value with a base and an addition per level of its attribute.
    auto grown = [form](HERO_STAT base, HERO_STAT add, int level) {
        return heroStat(form, base) + heroStat(form, add) * level;
    };
    BaseAttackValue = Level * heroStat(form, HERO_STAT_ATTACK_PER_LEVEL);
    AttackValue1 = BaseAttackValue + grown(HERO_STAT_ATTACK1_BASE, HERO_STAT_ATTACK1_ADD, AttackNormalLevel);
    AttackValue2 = BaseAttackValue + grown(HERO_STAT_ATTACK2_BASE, HERO_STAT_ATTACK2_ADD, AttackNormalLevel);
    AttackValue3 = BaseAttackValue + grown(HERO_STAT_ATTACK3_BASE, HERO_STAT_ATTACK3_ADD, AttackNormalLevel);
    AttackValue4 = BaseAttackValue + grown(HERO_STAT_ATTACK4_BASE, HERO_STAT_ATTACK4_ADD, AttackNormalLevel);
    AttackValueX =
        BaseAttackValue + grown(HERO_STAT_ATTACK_X_BASE, HERO_STAT_ATTACK_X_ADD, AttackNormalLevel);
    AttackValueXX = BaseAttackValue + grown(HERO_STAT_ATTACK_XX_BASE, HERO_STAT_ATTACK_XX_ADD, AttackXXLevel);
    AttackValueXXX =
        BaseAttackValue + grown(HERO_STAT_ATTACK_XXX_BASE, HERO_STAT_ATTACK_XXX_ADD, AttackXXXLevel);
    Skill1Value = grown(HERO_STAT_SKILL1_BASE, HERO_STAT_SKILL1_ADD, Skill1Level);
    Skill2Value = grown(HERO_STAT_SKILL2_BASE, HERO_STAT_SKILL2_ADD, Skill2Level);
    Power = static_cast<float>(grown(HERO_STAT_POWER_BASE, HERO_STAT_POWER_ADD, PowerLevel));
    initHpWithType(form);
}

void KXActor::initHpWithType(int form) {
    // The hero's level and the attribute level count equally: at level 3 with hit point level 2
    // the normal form has 100 + 100 × 5 = 600 and the transformed one 700. Hp is set to the new
    // maximum, so damage taken before the call is forgotten.
    HpMax = heroStat(form, HERO_STAT_HP_BASE) + heroStat(form, HERO_STAT_HP_ADD) * (HpLevel + Level);
    Hp = HpMax;
}

// extraScale is added to the table's scale, not multiplied: 0.1 on top of 0.4 gives 0.5. When the
// name is null or the armature can't be created, the Armature field is left as it was, which is
// why replaceArmature clears it beforehand.
void KXActor::initArmature(const char* name, float extraScale) {
    if (name == nullptr) {
        STAGE_LOG_ERROR("actors", "No armature for hero type %d", Type);
        return;
    }
    stage::Armature* armature = stage::Armature::create(name);
    if (armature == nullptr) return;
    const ActorDisplay& display = actorDisplay();
    armature->setScale(display.armatureScale + extraScale);
    armature->setPosition(getContentSize().width / 2, 0);
    armature->getAnimation()->setSpeedScale(display.animationSpeed);
    addChild(armature, kArmatureZ);
    Armature = armature;
    // The handlers capture a bare pointer to the hero and don't keep him alive; the armature is
    // his child and is meant to live no longer than he does.
    connectArmatureEvents(armature, this);
}

void KXActor::replaceArmature(const char* name, float extraScale) {
    if (Armature != nullptr) Armature->removeFromParent(true);
    // The removal freed the old armature; a new one that can't be built leaves
    // the hero without one, as every other path expects.
    Armature = nullptr;
    initArmature(name, extraScale);
}

const ActorDisplay& KXActor::actorDisplay() const {
    // A negative type turns into a huge unsigned number here, so the single comparison below sends
    // both negative and too large types to row 0.
    const auto row = static_cast<std::size_t>(Type);
    return actorDisplayTable[row < actorDisplayTable.size() ? row : 0];
}

void KXActor::changeContentSize(int kind) {
    if (kind == CONTENT_SIZE_MOTORBIKE || kind == CONTENT_SIZE_PLANE) {
        // The ride must already be a child under its tag; without it the content size stays
        // unchanged.
        const stage::Node* ride = getChildByTag(kind == CONTENT_SIZE_MOTORBIKE ? kMotorbikeTag : kPlaneTag);
        if (ride != nullptr) setContentSize(ride->getContentSize());
        return;
    }
    // Normal, attacking and giant are consecutive ids and share one calculation; their sizes
    // differ only through the armature's current size and scale. Call this after the scale has
    // changed, or the old size is kept.
    if (kind < CONTENT_SIZE_NORMAL || kind > CONTENT_SIZE_GIANT || Armature == nullptr) return;
    const ActorDisplay& display = actorDisplay();
    const stage::Size armatureSize = Armature->getContentSize();
    // An armature 200 wide at scale 0.4 gives a collision width of 200 × 0.4 × 0.8 = 64; the
    // height isn't narrowed, its factor being 1.
    setContentSize(stage::Size(armatureSize.width * Armature->getScaleX() * display.contentWidthFactor,
                               armatureSize.height * Armature->getScaleY() * display.contentHeightFactor));
}

stage::Rect KXActor::boundingBox() const {
    // Tag 0 stands for no ride. If a ride flag is set but its child is gone, the armature-based
    // rectangle below is used instead.
    const int rideTag = IsInCar ? kMotorbikeTag : (IsInPlane ? kPlaneTag : 0);
    if (rideTag != 0) {
        if (const stage::Node* ride = getChildByTag(rideTag))
            return nodeToWorldTransform().apply(ride->boundingBox());
    }
    const stage::Size size = getContentSize();
    const stage::Vec2 armatureAnchor =
        Armature != nullptr ? Armature->getAnchorPoint() : stage::Vec2(0.5f, 0);
    // Lines the rectangle up with the armature rather than with the resized content. With a base
    // width of 100, a size of 60 and both horizontal anchors at 0.5, x starts at 50 - 30 = 20 and
    // ends at 80, centred on the armature at 50.
    const stage::Rect local(baseWidth * getAnchorPoint().x - size.width * armatureAnchor.x,
                            -size.height * armatureAnchor.y, size.width, size.height);
    return nodeToParentTransform().apply(local);
}

KXControlLayer* KXActor::runControl() {
    return KXGameMediator::sharedMediator()->getControlLayer();
}

KXMapLayer* KXActor::runMap() {
    // The registry's entry: the control layer registers itself only after it built the run.
    return KXGameMediator::sharedMediator()->getMapLayer();
}

KXEffectLayer* KXActor::runEffects() {
    return KXGameMediator::sharedMediator()->getEffectLayer();
}

KXGameHud* KXActor::runHud() {
    return KXGameMediator::sharedMediator()->getGameHudLayer();
}

void KXActor::playSound(int soundId) {
    KXGameSound::sharedEngine()->playEffectById(soundId, false, false);
}

stage::Animate* KXActor::packAnimation(const char* name) {
    return Singleton<AnimatePacker3>::getInstance()->getAnimate(name);
}

// Null steps are dropped before the sequence is built, so the steps after a missing animation,
// such as a closing callback, still run in their order.
stage::Sequence* KXActor::sequenceOf(std::initializer_list<stage::FiniteTimeAction*> steps) {
    std::vector<stage::FiniteTimeAction*> present(steps);
    // Already logged where it was looked up.
    std::erase(present, nullptr);
    return stage::Sequence::create(present);
}

// Only the fade takes the given time; the scale changes at once. The map is not paused here, so a
// caller that wants it to stand still pauses it itself and later relies on undimMapAndResume.
void KXActor::dimMap(float seconds) {
    KXMapLayer* map = runMap();
    stage::Node* overlay = map != nullptr ? map->getChildByTag(kMapOverlayTag) : nullptr;
    if (overlay == nullptr) return;
    overlay->setScale(kOverlayScale);
    overlay->runAction(stage::FadeTo::create(seconds, kOverlayOpacity));
}

void KXActor::undimMapAndResume() {
    KXMapLayer* map = runMap();
    if (map == nullptr) return;
    // A missing overlay costs only the fade: the map is resumed either way, or the run would stay
    // paused.
    if (stage::Node* overlay = map->getChildByTag(kMapOverlayTag))
        overlay->runAction(stage::FadeOut::create(kOverlayOutSeconds));
    map->resume();
}

void KXActor::releaseHudTouchLock() {
    if (KXGameHud* hud = runHud()) hud->setIsTouchLock(false);
}

double KXActor::randomUnit() {
    return stage::GameRandom::get().nextUnit();
}

void KXActor::playForever(stage::Node* node, const char* animation) {
    if (stage::Animate* once = packAnimation(animation)) node->runAction(stage::RepeatForever::create(once));
}
