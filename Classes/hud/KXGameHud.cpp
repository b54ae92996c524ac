/*
 * Records what the run pushes to it and drives the run's freezes and its ending. A time-over sets
 * the hero's hp to 0, a relive offer leads to a relive or a game over, and showGameOverMsg pays
 * the rewards and opens the result layer. The delayed steps are actions on this layer that work
 * through ControlLayer, so setControlLayer has to come before them or they have no effect on the
 * run. In super mode superModeTouchCount tracks the fingers down, so that further fingers do not
 * tap as well.
 */
#include "hud/KXGameHud.h"

#include <algorithm>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/Singleton.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXClearEarth.h"
#include "hud/KXHeroAttackTouchLayer.h"
#include "hud/StandInPlay.h"
#include "screens/ZQGameCountLayer.h"
#include "stage/actions/Actions.h"
#include "stage/media/Sprite.h"
#include "world/KXControlLayer.h"
#include "world/KXMapLayer.h"

namespace {

constexpr stage::Vec2 kTransformButtonPosition(400, 55);
// The negative z puts the layer behind the HUD, so a touch reaches it only after onTouchBegan here
// has returned false.
constexpr int kAttackTouchLayerZ = -20;

// The time-over banner: it reaches the centre after 0.9 s and is gone at 1.9 s.
constexpr float kTimeOverSoundSeconds = 0.9f;
constexpr float kTimeOverEndSeconds = 1.9f;
constexpr float kReliveOfferSeconds = 3.0f;
constexpr int kReliveOfferActionTag = 3001;

constexpr int kMinCrystals = 1;
constexpr int kMaxCrystals = 25;
constexpr int kClearEarthTag = 91013;
constexpr int kCountLayerTag = 91012;

// Gold credited at the end: 30 % of the coins, three times as much with the gift pack.
constexpr float kGoldShare = 0.3f;
constexpr float kGiftGoldFactor = 3.0f;

// Forty steps of 2.5 make the 100 at which KXMiniMap's bar is full.
constexpr float kTapBarAmount = 2.5f;

KXGameSave* save() {
    return KXGameSave::sharedGameSave();
}

}  // namespace

KXGameHud* KXGameHud::create() {
    return stage::createObject<KXGameHud>();
}

bool KXGameHud::init() {
    if (!stage::Layer::init()) return false;
    transformButton = stage::Sprite::createWithSpriteFrameName("game_bs.png");
    // Without the frame an empty node takes the button's place, so getTransformButton still has
    // something to move.
    if (transformButton == nullptr) transformButton = stage::Node::create();
    transformButton->setPosition(kTransformButtonPosition);
    addChild(transformButton);

    attackTouchLayer = KXHeroAttackTouchLayer::create();
    if (attackTouchLayer != nullptr) {
        attackTouchLayer->setGameHud(this);
        addChild(attackTouchLayer, kAttackTouchLayerZ);
    }
    return true;
}

void KXGameHud::onEnter() {
    stage::Layer::onEnter();
    setTouchEnabled(true);
    Singleton<ZQTaskSystem>::getInstance()->resetLocalData();
}

void KXGameHud::onExit() {
    setTouchEnabled(false);
    stage::Layer::onExit();
}

// --- pushes and calls ---------------------------------------------------------------------

void KXGameHud::updateTimeRemain(int seconds) {
    record.add("updateTimeRemain", {static_cast<double>(seconds)});
}

void KXGameHud::updateDistance(int distance, int goal) {
    record.add("updateDistance", {static_cast<double>(distance), static_cast<double>(goal)});
}

void KXGameHud::updatePlayerHp(float percent) {
    record.add("updatePlayerHp", {percent});
}

void KXGameHud::updateNpcHp(float percent) {
    record.add("updateNpcHp", {percent});
}

void KXGameHud::updateChangeBodyPower(float percent) {
    record.add("updateChangeBodyPower", {percent});
}

void KXGameHud::updateKillCount(int value) {
    record.add("updateKillCount", {static_cast<double>(value)});
}

void KXGameHud::updateChangeBodyPowerWithAdd(float amount) {
    record.add("updateChangeBodyPowerWithAdd", {amount});
}

void KXGameHud::updateExp(float percent) {
    record.add("updateExp", {percent});
}

void KXGameHud::updateLevelLabel(int level) {
    record.add("updateLevelLabel", {static_cast<double>(level)});
}

void KXGameHud::updateHeroHead(bool transformed) {
    record.add("updateHeroHead", {transformed ? 1.0 : 0.0});
}

void KXGameHud::updateRoadActorHead(int form) {
    record.add("updateRoadActorHead", {static_cast<double>(form)});
}

void KXGameHud::normalBodyModeHud() {
    record.add("normalBodyModeHud");
}

void KXGameHud::changeControls() {
    record.add("changeControls");
}

void KXGameHud::resetTouchCount(int n) {
    record.add("resetTouchCount", {static_cast<double>(n)});
    superModeTouchCount = n;
}

void KXGameHud::updateSpeedButton(float /*dt*/) {
    record.add("updateSpeedButton");
}

void KXGameHud::showBossBlood(int npcType, int level) {
    record.add("showBossBlood", {static_cast<double>(npcType), static_cast<double>(level)});
}

void KXGameHud::hideBossBlood() {
    record.add("hideBossBlood");
}

void KXGameHud::updateRoadBossHead(int npcType) {
    record.add("updateRoadBossHead", {static_cast<double>(npcType)});
}

void KXGameHud::showBossFight() {
    record.add("showBossFight");
}

void KXGameHud::hideBossFight() {
    record.add("hideBossFight");
}

// --- the end of a run -------------------------------------------------------------------------

void KXGameHud::showTimeOver() {
    record.add("showTimeOver");
    if (ControlLayer != nullptr) ControlLayer->pauseGameAll(true);
    // Freezing the run does not stop the HUD, so touches are locked separately; otherwise they
    // could still be handled during the banner.
    setIsTouchLock(true);
    // The second delay is only the remainder: 0.9 s to the sound, then 1.0 s more, so the callback
    // comes at 1.9 s.
    runAction(stage::Sequence::create(stage::DelayTime::create(kTimeOverSoundSeconds),
                                      stage::CallFunc::create([this] { showTimeOverSound(); }),
                                      stage::DelayTime::create(kTimeOverEndSeconds - kTimeOverSoundSeconds),
                                      stage::CallFunc::create([this] { showTimeOverCallBack(); })));
}

void KXGameHud::showTimeOverSound() {
    KXGameSound::sharedEngine()->playEffectById(SOUND_TIME_OVER, false, false);
}

void KXGameHud::showTimeOverCallBack() {
    if (ControlLayer == nullptr) return;
    // The unfreeze comes first, so the hero's death plays out in a running game.
    ControlLayer->pauseGameAll(false);
    setIsTouchLock(false);
    if (KXActor* hero = ControlLayer->getActor()) hero->setHp(0);
}

void KXGameHud::showReliveBt() {
    record.add("showReliveBt");
    if (ControlLayer != nullptr) ControlLayer->pauseGameAll(true);
    // One offer at a time: the purify game and a death may both ask for it.
    if (getActionByTag(kReliveOfferActionTag) != nullptr) return;
    stage::Action* offer = stage::Sequence::create(stage::DelayTime::create(kReliveOfferSeconds),
                                                   stage::CallFunc::create([this] { reliveOfferOver(); }));
    // The tag marks the offer as pending. A further call during the 3 s is recorded and freezes
    // the run again, but finds this action and does not restart the wait or add a second ending.
    offer->setTag(kReliveOfferActionTag);
    runAction(offer);
}

void KXGameHud::reliveOfferOver() {
    if (ControlLayer == nullptr) return;
    // Hiding the offer unfreezes the run, whichever way it closes.
    ControlLayer->pauseGameAll(false);
    const StandInPlay& play = StandInPlay::get();
    // takeRelive is empty by default, and calling an empty std::function throws, so it is tested
    // first. With none set the offer counts as declined and the run ends.
    const bool relive = play.takeRelive && play.takeRelive();
    record.add(relive ? "reliveTaken" : "reliveDeclined");
    if (relive)
        ControlLayer->reliveGame();
    else
        ControlLayer->showGameOver();
}

void KXGameHud::showClearEarth(int kills) {
    record.add("showClearEarth", {static_cast<double>(kills)});
    // No kills still give 1 crystal, 12 give 12 and 40 give 25.
    const int crystals = std::clamp(kills, kMinCrystals, kMaxCrystals);
    save()->updateValue(SAVE_CLEAR_EARTH_SJ, crystals, true);
    // The purify game does not unfreeze the run itself: useUpCrystals calls showReliveBt, and
    // reliveOfferOver lifts the freeze when that offer ends.
    if (ControlLayer != nullptr) ControlLayer->pauseGameAll(true);
    KXClearEarth* purify = KXClearEarth::create();
    if (purify == nullptr) return;
    // A new layer has the lobby's type. Without this call useUpCrystals would close it with
    // neither the relive offer nor the task step.
    purify->setType(KXClearEarth::kRunType);
    purify->setTag(kClearEarthTag);
    purify->bornOnLayer(this, kClearEarthTag);
}

void KXGameHud::showGameOverMsg(int kills, int miles) {
    record.add("showGameOverMsg", {static_cast<double>(kills), static_cast<double>(miles)});
    KXGameSound* sound = KXGameSound::sharedEngine();
    sound->stopBackgroundMusic();
    sound->playEffectById(SOUND_SUCCESS_BUY, false, false);

    // Without a control layer or a hero nothing is credited, but the result screen still opens
    // with the kills and miles.
    const KXActor* hero = ControlLayer != nullptr ? ControlLayer->getActor() : nullptr;
    if (hero != nullptr) {
        const float factor = save()->getDataById(SAVE_GIFT_ZC_TAKEN, false) != 0 ? kGiftGoldFactor : 1.0f;
        // In single precision, the share first, truncated once at the end.
        const float share = static_cast<float>(hero->getGoldCount()) * kGoldShare;
        // 105 coins give a share of about 31.5, so 31 gold without the pack and, from about 94.5,
        // 94 with it. Truncating before the factor would give 93.
        const int gold = static_cast<int>(share * factor);
        save()->updateValue(SAVE_GOLD, save()->getDataById(SAVE_GOLD, false) + gold, true);
        save()->updateValue(SAVE_GL_STONE, save()->getDataById(SAVE_GL_STONE, false) + hero->getGlCount(),
                            true);
    }

    countLayer = ZQGameCountLayer::create(kills, miles);
    if (countLayer == nullptr) return;
    addChild(countLayer, kCountLayerTag, kCountLayerTag);
    countLayer->setMyGameHud(this);
}

void KXGameHud::replayGame() {
    replayCallBack(nullptr);
}

void KXGameHud::replayCallBack(stage::Ref* /*sender*/) {
    // Tears this run down inside the call: nothing of the HUD is touched afterwards.
    KXSceneManager::sharedSceneManager()->runSceneWithId(SCENE_GAME, true);
}

// --- touches ------------------------------------------------------------------------------------

bool KXGameHud::inSuperMode() const {
    return ControlLayer != nullptr && ControlLayer->getIsInSuperMode();
}

bool KXGameHud::onTouchBegan(stage::Touch* /*touch*/, stage::Event* /*event*/) {
    if (IsTouchLock) return true;
    if (!inSuperMode()) return false;  // on to the jump and attack touch layer
    // Only the first finger down in super mode taps.
    if (superModeTouchCount >= 1) {
        ++superModeTouchCount;
        return true;
    }
    // While paused the finger is still claimed and counted, but it does not tap.
    if (!IsPause) tapInSuperMode();
    // This finger makes the count 1. A second one makes it 2 without tapping, and both have to be
    // lifted before a press taps again, unless resetTouchCount steps in.
    ++superModeTouchCount;
    return true;
}

// ControlLayer is used without a null check: the caller has just passed inSuperMode, which is
// false when there is none. Without a visible boss the tap neither fills the bar nor fires.
void KXGameHud::tapInSuperMode() {
    KXMapLayer* map = ControlLayer->getMapLayer();
    KXNpc* boss = map != nullptr ? map->getSuperModeBoss() : nullptr;
    if (boss == nullptr || !boss->isVisible()) return;
    ControlLayer->updateTapBarPercent(kTapBarAmount);
    KXActor* hero = ControlLayer->getActor();
    // A boss without a parent has no place in the world to aim at, so the bar gains but no shot is
    // fired.
    if (hero != nullptr && boss->getParent() != nullptr)
        hero->shotBulletToSuperModeBoss(boss->getWorldPos({}));
}

void KXGameHud::onTouchEnded(stage::Touch* /*touch*/, stage::Event* /*event*/) {
    endTouch();
}

void KXGameHud::onTouchCancelled(stage::Touch* /*touch*/, stage::Event* /*event*/) {
    endTouch();
}

void KXGameHud::endTouch() {
    // Outside super mode the count stands still, as presses are not counted there either. The
    // floor of 0 covers a finger lifted after resetTouchCount has already set the count to 0.
    if (inSuperMode()) superModeTouchCount = std::max(0, superModeTouchCount - 1);
}
