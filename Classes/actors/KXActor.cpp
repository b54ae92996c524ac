#include "actors/KXActor.h"

#include "actors/HeroStatTable.h"
#include "actors/PlaceholderFrame.h"
#include "app/KXGameSave.h"

namespace {

// Where the hero stands at the start of a run and after a relive.
constexpr stage::Vec2 kStartPosition(100, 240);
// The hero's running line.
constexpr stage::Vec2 kRunPosition(250, 75);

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

bool KXActor::init(stage::SpriteFrame* frame, int type) {
    Type = type;
    if (!initWithSpriteFrame(frame)) return false;
    initChildSprite();
    return true;
}

KXActor::~KXActor() {
    if (AttackedArray != nullptr) AttackedArray->release();
}

void KXActor::initChildSprite() {
    initSaveLevelData();
    initValues();
    AttackedArray = stage::RefList<stage::Ref>::create();
    if (AttackedArray != nullptr) AttackedArray->retain();
    setPosition(kRunPosition);
    schedule(&KXActor::update);
}

void KXActor::initSaveLevelData() {
    const KXGameSave* save = KXGameSave::sharedGameSave();
    Level = save->getDataById(SAVE_LEVEL, false);
    AttackNormalLevel = save->getDataById(SAVE_ATTACK_NORMAL_LEVEL, false);
    AttackXXLevel = save->getDataById(SAVE_ATTACK_XX_LEVEL, false);
    AttackXXXLevel = save->getDataById(SAVE_ATTACK_XXX_LEVEL, false);
    HpLevel = save->getDataById(SAVE_HP_LEVEL, false);
    PowerLevel = save->getDataById(SAVE_POWER_LEVEL, false);
    Skill1Level = save->getDataById(SAVE_SKILL1_LEVEL, false);
    Skill2Level = save->getDataById(SAVE_SKILL2_LEVEL, false);
}

void KXActor::initValues() {
    initDataWithSaveLevelAndType(HERO_FORM_NORMAL);
    BaseJumpHigh = heroStat(HERO_FORM_NORMAL, HERO_STAT_JUMP_HIGH);
    CurrentExpMax = 12 * Level * Level + 100;
    Exp = KXGameSave::sharedGameSave()->getDataById(SAVE_EXP, false);
    baseWidth = getContentSize().width;
    // Everything the player sees of the hero is drawn by his children.
    setOpacity(0);
}

void KXActor::updateJumpTimes() {
    MaxJumpTimes = 2;
}

void KXActor::initDataWithSaveLevelAndType(int form) {
    auto stat = [form](HERO_STAT column) { return heroStat(form, column); };
    BaseAttackValue = Level * stat(HERO_STAT_ATTACK_PER_LEVEL);
    AttackValue1 =
        BaseAttackValue + stat(HERO_STAT_ATTACK1_BASE) + stat(HERO_STAT_ATTACK1_ADD) * AttackNormalLevel;
    AttackValue2 =
        BaseAttackValue + stat(HERO_STAT_ATTACK2_BASE) + stat(HERO_STAT_ATTACK2_ADD) * AttackNormalLevel;
    AttackValue3 =
        BaseAttackValue + stat(HERO_STAT_ATTACK3_BASE) + stat(HERO_STAT_ATTACK3_ADD) * AttackNormalLevel;
    AttackValue4 =
        BaseAttackValue + stat(HERO_STAT_ATTACK4_BASE) + stat(HERO_STAT_ATTACK4_ADD) * AttackNormalLevel;
    AttackValueX =
        BaseAttackValue + stat(HERO_STAT_ATTACK_X_BASE) + stat(HERO_STAT_ATTACK_X_ADD) * AttackNormalLevel;
    AttackValueXX =
        BaseAttackValue + stat(HERO_STAT_ATTACK_XX_BASE) + stat(HERO_STAT_ATTACK_XX_ADD) * AttackXXLevel;
    AttackValueXXX =
        BaseAttackValue + stat(HERO_STAT_ATTACK_XXX_BASE) + stat(HERO_STAT_ATTACK_XXX_ADD) * AttackXXXLevel;
    Skill1Value = stat(HERO_STAT_SKILL1_BASE) + stat(HERO_STAT_SKILL1_ADD) * Skill1Level;
    Skill2Value = stat(HERO_STAT_SKILL2_BASE) + stat(HERO_STAT_SKILL2_ADD) * Skill2Level;
    Power = static_cast<float>(stat(HERO_STAT_POWER_BASE) + stat(HERO_STAT_POWER_ADD) * PowerLevel);
    initHpWithType(form);
}

void KXActor::initHpWithType(int form) {
    HpMax = heroStat(form, HERO_STAT_HP_BASE) + heroStat(form, HERO_STAT_HP_ADD) * (HpLevel + Level);
    Hp = HpMax;
}

void KXActor::initArmature(const char* /*name*/, float /*extraScale*/) {}

void KXActor::changeContentSize(int /*kind*/) {}

void KXActor::animationEvent(stage::Armature* /*armature*/, stage::MovementEventType /*movementType*/,
                             const std::string& /*movementId*/) {}

stage::Rect KXActor::boundingBox() const {
    return stage::Sprite::boundingBox();
}
