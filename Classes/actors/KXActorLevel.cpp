// The hero's experience and level: beaten enemies give experience, a level-up
// raises his values at once and is stored at once; the same rule on the saved
// values alone serves the lobby's experience prizes.

#include "actors/HeroStatTable.h"
#include "actors/KXActor.h"
#include "app/KXGameSave.h"
#include "app/SoundId.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/skeletal/Armature.h"
#include "world/KXEffectLayer.h"

namespace {

// Experience counts this many times while the tree spirit is owned.
constexpr int kTreeSpiritFactor = 3;
constexpr float kLevelUpFadeSeconds = 0.2f;
constexpr int kLevelUpZ = 10;

}  // namespace

// Gives one level at most per call and carries the rest over: with 90 of 100, an amount of 10
// tripled to 30 makes 120, so 20 counts towards the next level. At kMaxLevel nothing is added.
void KXActor::updateExp(int amount) {
    if (Level >= kMaxLevel) return;
    const bool treeSpirit = KXGameSave::sharedGameSave()->getDataById(SAVE_SPRITE_ON_TREE, false) == 1;
    Exp += treeSpirit ? kTreeSpiritFactor * amount : amount;
    KXGameHud* hud = runHud();
    if (Exp >= CurrentExpMax) {
        updateLevel(1);
        KXGameSave::sharedGameSave()->updateValue(SAVE_LEVEL, Level, true);
        showLevelUp();
        if (hud != nullptr) hud->updateLevelLabel(Level);
        initDataWithSaveLevelAndType(IsSuperMan ? HERO_FORM_SUPER_MAN : HERO_FORM_NORMAL);
        // Must come before CurrentExpMax is replaced: the new level's need taken off here could
        // leave Exp negative.
        Exp -= CurrentExpMax;
        CurrentExpMax = expNeededAt(Level);
    }
    // A percentage, measured against the new need after a level-up: 30 of 120 gives 25. The casts
    // keep the division from truncating to 0.
    if (hud != nullptr) hud->updateExp(static_cast<float>(Exp) / static_cast<float>(CurrentExpMax) * 100);
}

// Works on the saved values alone, leaves Level and Exp untouched and applies no tree spirit
// factor. With a need of 100, 80 saved and 30 given, the level rises by one and 10 is saved.
void KXActor::checkLevelUp(int amount) {
    KXGameSave* save = KXGameSave::sharedGameSave();
    const int level = savedLevel();
    if (level >= kMaxLevel) return;
    const int exp = save->getDataById(SAVE_EXP, false);
    const int need = expNeededAt(level);
    if (exp + amount < need) return;
    save->updateValue(SAVE_LEVEL, level + 1, true);
    save->updateValue(SAVE_EXP, exp + amount - need, true);
}

void KXActor::updateLevel(int amount) {
    Level += amount;
}

void KXActor::showLevelUp() {
    playSound(SOUND_LEVEL_UP);
    if (!isCanBeControl() || IsInCar || IsInPlane) return;
    if (KXEffectLayer* effects = runEffects())
        effects->playAnimateForBombSprite(getPosition(), BOMB_LEVEL_UP);
    if (levelUpSprite == nullptr) return;
    // The last run's fade left the opacity at 0.
    levelUpSprite->setOpacity(255);
    levelUpSprite->setVisible(true);
    // Also drops an earlier run's pending hideLevelUp, which would hide this one midway.
    levelUpSprite->stopAllActions();
    levelUpSprite->runAction(
        sequenceOf({packAnimation("level_up"), stage::FadeOut::create(kLevelUpFadeSeconds),
                    stage::CallFunc::create([this] { hideLevelUp(); })}));
}

void KXActor::hideLevelUp() {
    if (levelUpSprite != nullptr) levelUpSprite->setVisible(false);
}

void KXActor::initLevelUp() {
    levelUpSprite = stage::Sprite::createWithSpriteFrameName("SJ1.png");
    if (levelUpSprite == nullptr) return;
    // Uses the armature's place only if it already exists; otherwise the bottom middle.
    levelUpSprite->setPosition(Armature != nullptr ? Armature->getPosition()
                                                   : stage::Vec2(getContentSize().width / 2, 0));
    levelUpSprite->setAnchorPoint(stage::Vec2(0.5f, 0.1f));
    levelUpSprite->setScale(1.3f);
    levelUpSprite->setVisible(false);
    addChild(levelUpSprite, kLevelUpZ);
}
