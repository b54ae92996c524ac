// The gold area after a beaten boss: the announcing particles, the entrance, the
// super-mode boss with its taunts and the return to a normal road.

#include <cstdio>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "actors/ZQPet.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXStaticData.h"
#include "app/PetStatTable.h"
#include "app/SaveId.h"
#include "app/Singleton.h"
#include "app/SoundId.h"
#include "app/ZQJniHelper.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/Sprite.h"
#include "world/KXBox.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"
#include "world/KXMapLayer.h"
#include "world/KXMapLayerFightTables.h"
#include "world/ZQMapBgLayer.h"

namespace {

// The announcing particles rise from below the road.
constexpr const char* kGoldPreEffectFile = "lz/an_eff_ed.plist";
constexpr stage::Vec2 kGoldPreEffectPositions[] = {{240, -50}, {720, -50}};
constexpr int kGoldPreEffectZ = 90;

// The super-mode boss waits out of sight, behind the world, until the gold area.
constexpr stage::Vec2 kSuperModeBossHome(1100, 500);
constexpr stage::Vec2 kSuperModeBossStand(650, 300);
constexpr int kSuperModeBossZ = -100;
constexpr int kSuperModeBossHp = 999999;
constexpr float kSuperModeBossComeIn = 0.5f;
constexpr float kSuperModeBossGoOut = 1.0f;
constexpr float kSuperModeBossWaitOut = 0.5f;

// The taunts: a bubble over the boss with one of seven texts.
constexpr const char* kWordsBgFrame = "ydao_dhdb.png";
constexpr const char* kWordsFrameFormat = "ydao_dbaodh%d.png";
constexpr int kWordsCount = 7;
constexpr stage::Vec2 kWordsBgAnchor(0.8f, 0);
constexpr stage::Vec2 kWordsBgPosition(570, 360);
constexpr float kWordsBgScale = 0.9f;
constexpr int kWordsBgZ = 99;
constexpr float kWordsX = 90;
constexpr float kWordsBelowTop = 34;
constexpr float kWordsInterval = 1.5f;
constexpr double kWordsChance = 0.3;  // a draw above it taunts
constexpr float kWordsPop = 0.2f;
constexpr float kWordsShown = 1.2f;

// The entrance: a flash, the sky that hides the road's end, the banner.
constexpr float kFlashEndScale = 15.0f;
constexpr float kFlashSeconds = 2.5f;
constexpr float kSkyHolds = 2.0f;
constexpr float kSkyFades = 0.5f;
constexpr const char* kBannerFrame = "eff_wz_cjjl1.png";
constexpr const char* kBannerGlowFrame = "eff_wz_cjjl0.png";
constexpr float kBannerY = 240;
constexpr float kBannerCentreX = 400;
constexpr int kBannerZ = 1200;
constexpr float kBannerSlide = 0.4f;
constexpr float kBannerHolds = 1.1f;
constexpr float kBannerBlinkSeconds = 0.5f;
constexpr int kBannerBlinks = 3;
constexpr float kGoldSignPulse = 0.2f;
constexpr float kGoldSignScale = 1.15f;

// The return: a ride to pick up, the next stage counted from where this one began.
constexpr float kRideY = 300;
constexpr int kRideZ = 21;
constexpr double kMotorbikeChance = 0.5;  // a draw above it gives the motorbike
constexpr float kRideEffectDelay = 0.1f;
constexpr stage::Vec2 kPetLeavesTo(-100, 400);
constexpr float kPetLeaves = 1.5f;
constexpr const char* kPetLeavesTip = "pet_in_paradise";

}  // namespace

// --- built with the map ----------------------------------------------------------

void KXMapLayer::initGoldPreEffect() {
    stage::Node* holder = getChildByTag(kBackgroundHolder);
    for (int i = 0; i < 2; ++i) {
        stage::ParticleSystem* particles = stage::ParticleSystem::create(kGoldPreEffectFile);
        goldPreEffect[i] = particles;
        if (particles == nullptr || holder == nullptr) continue;
        particles->setPosition(kGoldPreEffectPositions[i]);
        particles->setAnchorPoint(stage::Vec2(0.5f, 0));
        holder->addChild(particles, kGoldPreEffectZ);
    }
    hideGoldPreEffect();
}

// Made once and kept for the whole run; it is in NpcArray only while the gold
// area shows it.
void KXMapLayer::initSuperModeBoss() {
    stage::RefPtr<KXNpc> boss(createNpcWithType(NPC_BOSS1_KING));
    if (!boss) return;
    NpcArray->remove(boss.get());
    SuperModeBoss = boss.get();
    boss->setPosition(kSuperModeBossHome);
    boss->setSpeedScale(0);
    boss->setIsAutoAttack(false);
    boss->updateState(NPC_STATE_STAND, true);
    boss->setIsAutoMove(false);
    boss->setIsBackInHit(false);
    boss->changeFaceTo();
    boss->setInSuperMode(true);
    if (stage::Node* world = worldHolder()) world->addChild(boss.get(), kSuperModeBossZ);
    boss->setVisible(false);
    boss->pauseTimersAndActions();
}

void KXMapLayer::initWords() {
    wordsBg = stage::Sprite::createWithSpriteFrameName(kWordsBgFrame);
    if (wordsBg == nullptr) return;
    wordsBg->setAnchorPoint(kWordsBgAnchor);
    wordsBg->setPosition(kWordsBgPosition);
    wordsBg->setVisible(false);
    wordsBg->setScale(kWordsBgScale);
    addChild(wordsBg, kWordsBgZ);
    char name[32];
    std::snprintf(name, sizeof name, kWordsFrameFormat, 0);
    wordsSprite = stage::Sprite::createWithSpriteFrameName(name);
    if (wordsSprite == nullptr) return;
    wordsSprite->setPosition(kWordsX, wordsBg->getContentSize().height - kWordsBelowTop);
    wordsBg->addChild(wordsSprite);
}

// --- the announcing particles ------------------------------------------------------

void KXMapLayer::showGoldPreEffect() {
    if (isBlackHoleRun()) return;
    for (stage::ParticleSystem* particles : goldPreEffect) {
        if (particles == nullptr) continue;
        particles->resetSystem();
        particles->setVisible(true);
    }
}

void KXMapLayer::hideGoldPreEffect() {
    for (stage::ParticleSystem* particles : goldPreEffect) {
        if (particles == nullptr) continue;
        particles->stopSystem();
        particles->setVisible(false);
    }
}

// --- the gold area --------------------------------------------------------------------

// The road is cleared and stands for 2 s behind the flash and the banner; shots fly on.
void KXMapLayer::showGoldArea() {
    SuperMode = true;
    IsMapStop = true;
    hideGoldPreEffect();
    resetLeftLine();

    if (sceneEffectSprite != nullptr) {
        sceneEffectSprite->setVisible(true);
        sceneEffectSprite->setOpacity(255);
        sceneEffectSprite->setScale(kWideScale);
        sceneEffectSprite->runAction(stage::Spawn::create(
            stage::FadeOut::create(kFlashSeconds), stage::ScaleTo::create(kFlashSeconds, kFlashEndScale)));
    }
    // The rest of the entrance waits on the sky, which the map's pause leaves
    // running through a big skill; without its picture it waits on the map, so
    // that a missing picture never leaves the road standing for the rest of the run.
    if (skySprite != nullptr) {
        skySprite->setVisible(true);
        skySprite->setOpacity(255);
        skySprite->runAction(stage::Sequence::create(
            stage::DelayTime::create(kSkyHolds), stage::CallFunc::create([this] { showGoldAreaCallBack(); }),
            stage::FadeOut::create(kSkyFades)));
    } else {
        runAction(stage::Sequence::create(stage::DelayTime::create(kSkyHolds),
                                          stage::CallFunc::create([this] { showGoldAreaCallBack(); })));
    }

    stage::Node* parent = getParent();
    stage::Sprite* banner = stage::Sprite::createWithSpriteFrameName(kBannerFrame);
    if (banner == nullptr || parent == nullptr) return;
    const float halfWidth = banner->getContentSize().width / 2;
    banner->setPosition(windowWidth() + halfWidth, kBannerY);
    parent->addChild(banner, kBannerZ);
    if (stage::Sprite* glow = stage::Sprite::createWithSpriteFrameName(kBannerGlowFrame)) {
        const stage::Size size = banner->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        banner->addChild(glow);
        glow->runAction(
            stage::RepeatForever::create(stage::Blink::create(kBannerBlinkSeconds, kBannerBlinks)));
    }
    banner->runAction(stage::Sequence::create(
        stage::EaseSineOut::create(
            stage::MoveTo::create(kBannerSlide, stage::Vec2(kBannerCentreX, kBannerY))),
        stage::DelayTime::create(kBannerHolds),
        stage::EaseSineIn::create(stage::MoveTo::create(kBannerSlide, stage::Vec2(-halfWidth, kBannerY))),
        stage::CallFuncN::create([this](stage::Node* node) { removeSelfCallBack(node); })));
}

void KXMapLayer::showGoldAreaCallBack() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_MUSIC_2021, true, false);
    IsMapStop = false;
    if (MapBgLayer != nullptr) MapBgLayer->exchangeBgType(1);
    if (skySprite != nullptr) skySprite->setVisible(false);
    addGoldRoad(false);
    showSuperModeBoss();
    if (goldAreaSprite == nullptr) return;
    goldAreaSprite->setVisible(true);
    goldAreaSprite->runAction(stage::RepeatForever::create(
        stage::Sequence::create(stage::ScaleTo::create(kGoldSignPulse, kGoldSignScale),
                                stage::ScaleTo::create(kGoldSignPulse, 1.0f))));
}

void KXMapLayer::showSuperModeBoss() {
    if (SuperModeBoss == nullptr) return;
    NpcArray->append(SuperModeBoss);
    SuperModeBoss->setVisible(true);
    SuperModeBoss->resumeTimersAndActions();
    SuperModeBoss->setHpMax(kSuperModeBossHp);
    SuperModeBoss->setHp(kSuperModeBossHp);
    SuperModeBoss->runAction(
        stage::EaseBackOut::create(stage::MoveTo::create(kSuperModeBossComeIn, kSuperModeBossStand)));
    schedule(&KXMapLayer::updateForShowWords, kWordsInterval);
}

void KXMapLayer::updateForShowWords(float /*dt*/) {
    if (draw() > kWordsChance) showWords();
}

// A taunt that comes while the last is shown restarts the bubble with a new text.
void KXMapLayer::showWords() {
    if (wordsBg == nullptr) return;
    wordsBg->stopAllActions();
    wordsBg->setScale(0);
    const int k = static_cast<int>(draw() * 100) % kWordsCount;
    char name[32];
    std::snprintf(name, sizeof name, kWordsFrameFormat, k);
    if (wordsSprite != nullptr) wordsSprite->setSpriteFrame(std::string(name));
    wordsBg->runAction(stage::Sequence::create(
        stage::Show::create(), stage::ScaleTo::create(kWordsPop, kWordsBgScale),
        stage::DelayTime::create(kWordsShown), stage::ScaleTo::create(kWordsPop, 0), stage::Hide::create()));
}

// --- back to the road -----------------------------------------------------------------

// The boss flies back out of sight and stays there, shown and running, until the next gold area.
void KXMapLayer::hideSuperModeBoss() {
    if (goldAreaSprite != nullptr) {
        goldAreaSprite->setVisible(false);
        goldAreaSprite->stopAllActions();
    }
    if (SuperModeBoss != nullptr) {
        NpcArray->remove(SuperModeBoss);
        SuperModeBoss->runAction(stage::Sequence::create(
            stage::EaseBackIn::create(stage::MoveTo::create(kSuperModeBossGoOut, kSuperModeBossHome)),
            stage::DelayTime::create(kSuperModeBossWaitOut),
            stage::CallFunc::create([this] { hideSuperModeBossCallBack(); })));
    }
    unschedule(&KXMapLayer::updateForShowWords);
}

void KXMapLayer::hideSuperModeBossCallBack() {
    fromGoldAreaBackToNormalRoad();
}

void KXMapLayer::fromGoldAreaBackToNormalRoad() {
    sendAwayUnsavedPet();
    if (MapBgLayer != nullptr) MapBgLayer->exchangeBgType(0);
    SuperMode = false;
    resetLeftLine();
    createBaseMap(-1);
    KXActor* hero = KXGameMediator::sharedMediator()->getActor();
    if (hero != nullptr) hero->flyCallBack();

    if (KXBox* ride = createBoxWithType(draw() > kMotorbikeChance ? BOX_MOTORBIKE : BOX_PLANE)) {
        ride->setPosition(leftLine, kRideY);
        ride->showSelfEffect(kRideEffectDelay);
        BoxBatchNode->addChild(ride, kRideZ);
    }
    KXControlLayer* control = runControl();
    if (control != nullptr) control->updateAimMiles(BossLevel);
    // The next boss comes one full stage after the one just beaten.
    Length = static_cast<float>(BossLevel) * stageLength();
    if (KXGameHud* hud = runHud()) {
        hud->updateRoadBossHead(bossTypeOfStage(BossLevel));
        hud->hideBossFight();
    }
    createBaseMap(-1);
    KXGameSound::sharedEngine()->playBackgroundMusic();
    if (hero != nullptr) hero->setIsInProtected(false);
}

void KXMapLayer::sendAwayUnsavedPet() {
    KXControlLayer* control = runControl();
    ZQPet* pet = control == nullptr ? nullptr : control->getPet();
    if (pet == nullptr || KXGameSave::sharedGameSave()->getDataById(SAVE_FIGHT_PET, false) != PET_TYPE_NONE)
        return;
    pet->runAction(stage::Sequence::create(
        stage::MoveTo::create(kPetLeaves, kPetLeavesTo),
        stage::CallFuncN::create([pet](stage::Node* node) { pet->callBackForRemoveSelf(node); })));
    Singleton<ZQJniHelper>::getInstance()->showTipsInAndroid(
        KXStaticData::sharedStaticData()->getString1(kPetLeavesTip));
}
