// The hero's strong form: the change into it, the cut-scene's end on his side,
// the countdown that its power sets, the return with the hit points he had, and
// gathering power for the special attack.

#include "actors/HeroStatTable.h"
#include "actors/KXActor.h"
#include "app/Singleton.h"
#include "app/TaskKind.h"
#include "app/ZQTaskSystem.h"
#include "hud/KXGameHud.h"
#include "stage/actions/Actions.h"
#include "stage/media/ParticleSystem.h"
#include "stage/skeletal/Armature.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"
#include "world/KXMapLayer.h"

namespace {

// A transformation lasts Power / 15 seconds.
constexpr float kPowerPerSecond = 15;
constexpr float kReturnDelay = 0.1f;
constexpr int kReturnStarBursts = 5;
constexpr float kReturnStarSpread = 35;
constexpr float kCutSceneOverlayFade = 0.2f;
constexpr float kCutSceneShake = 1.5f;

}  // namespace

// Only type 0 has an armature for the strong form; other types give null.
const char* KXActor::getSuperManName(int type) {
    return type == 0 ? "boy1_bs" : nullptr;
}

bool KXActor::changeSuperMan() {
    // A second change while strong would save the strong form's hit points in HpPre and restart
    // the countdown.
    if (IsSuperMan) return false;
    Singleton<ZQTaskSystem>::getInstance()->checkTask(TASK_SUPER_MAN, 1);
    if (KXGameHud* hud = runHud()) hud->updateHeroHead(true);
    cancleBadEffect();
    // Must be set before the next line, because getExtraArmatureScale reads it: 0.1 in the strong
    // form, 0 otherwise.
    IsSuperMan = true;
    replaceArmature(getSuperManName(Type), getExtraArmatureScale());
    if (KXGameHud* hud = runHud()) hud->updateRoadActorHead(HERO_FORM_SUPER_MAN);
    // Saved before the strong form's data is loaded; changeToNomal gives these points back.
    HpPre = Hp;
    initDataWithSaveLevelAndType(HERO_FORM_SUPER_MAN);
    // Power has to be read after the strong form's data is loaded. A Power of 150 gives 150 / 15 =
    // 10 seconds.
    changeTimeLeft = Power / kPowerPerSecond;
    schedule(&KXActor::updateForChangeTime);
    return true;
}

// Starts the cut-scene. It ends when the "bs_ac" movement completes and animationEvent calls
// endTransformationCutScene.
void KXActor::changeSuperManOver() {
    IsIgnoreGravity = true;
    Speed = 0;
    // Written directly instead of through updateState, which could refuse the change and would let
    // selectAttack choose a movement in place of the cut-scene's.
    ActorState = HERO_ATTACK;
    playAnimateByName("bs_ac");
    IsInBigSkill = true;
    dimMap(kCutSceneOverlayFade);
    if (KXMapLayer* map = runMap()) {
        map->pause();
        map->shake(kCutSceneShake);
    }
}

void KXActor::updateForChangeTime(float dt) {
    // The time stands while he has no hit points, rides or flies.
    if (Hp <= 0 || IsInCar || IsInPlane || IsFlying) return;
    changeTimeLeft -= dt;
    // In a big skill the time runs below 0 and the form ends in the first frame after it.
    if (changeTimeLeft > 0 || IsInBigSkill) return;
    changeTimeLeft = 0;
    // Unscheduled before the return begins, so the return is started once and not again in each
    // frame of its delay.
    unschedule(&KXActor::updateForChangeTime);
    changeCallback();
}

float KXActor::getRemainChangeTimePercent() const {
    // In the 0.1 s of the return Power is already the normal form's 0.
    if (Power <= 0) return 0;
    // Share of the full time in percent: with Power 150 the whole is 10 seconds, so 4 seconds left
    // give 40.
    return changeTimeLeft * 100 / (Power / kPowerPerSecond);
}

void KXActor::changeCallback() {
    changeToNomal();
}

// The return has two steps. Stats and hit points change now, while the body and IsSuperMan follow
// 0.1 seconds later in changeToNormalCallBack; until then changeSuperMan still refuses.
void KXActor::changeToNomal() {
    if (KXEffectLayer* effects = runEffects()) {
        for (int i = 0; i < kReturnStarBursts; ++i) {
            const float dx = static_cast<float>(randomUnit() * kReturnStarSpread);
            const float dy = static_cast<float>(randomUnit() * kReturnStarSpread);
            effects->playAnimateForBomb(getPosition() + stage::Vec2(dx, dy), PARTICLE_STAR_BOMB);
        }
    }
    if (KXGameHud* hud = runHud()) hud->updateHeroHead(false);
    gatherPowerStop();
    initDataWithSaveLevelAndType(HERO_FORM_NORMAL);
    // Has to follow the loading of the normal form's data, so that the saved points are the ones
    // that remain.
    Hp = HpPre;
    stage::Action* pending =
        stage::Sequence::create(stage::DelayTime::create(kReturnDelay),
                                stage::CallFunc::create([this] { changeToNormalCallBack(); }));
    // The tag lets other code find or stop the pending return on this node.
    pending->setTag(kChangeToNormalActionTag);
    runAction(pending);
}

void KXActor::changeToNormalCallBack() {
    IsSuperMan = false;
    replaceArmature(getArmatureName(Type), 0.0f);
    // Set directly, since the gate would refuse a run from an attack or a flinch; the movement is
    // therefore started by hand on the next line.
    ActorState = HERO_RUN;
    playAnimateByName("run");
    if (KXGameHud* hud = runHud()) hud->updateRoadActorHead(HERO_FORM_NORMAL);
    if (KXEffectLayer* effects = runEffects())
        effects->playAnimateForBombSprite(getBottomPos(), BOMB_STAR_HAND_OVER);
    KXControlLayer* control = runControl();
    if (control != nullptr && control->getGameHud() != nullptr) control->getGameHud()->normalBodyModeHud();
}

float KXActor::getExtraArmatureScale() const {
    return IsSuperMan ? 0.1f : 0.0f;
}

void KXActor::gatherPowerStart() {
    if (!IsSuperMan) return;
    playSound(SOUND_GATHER_POWER);
    // Restarts the emitter that initGatherPowerEffect created and stopped.
    if (gatherPowerEffect != nullptr) gatherPowerEffect->resetSystem();
    IsGatherPower = true;
}

// May be called when no power is being gathered, as changeToNomal does on each return.
void KXActor::gatherPowerStop() {
    if (gatherPowerEffect != nullptr) gatherPowerEffect->stopSystem();
    IsGatherPower = false;
}

void KXActor::initGatherPowerEffect() {
    gatherPowerEffect = stage::ParticleSystem::create("lz/lz_gather_power.plist");
    if (gatherPowerEffect == nullptr) return;
    const stage::Size& size = getContentSize();
    gatherPowerEffect->setPosition(size.width * 0.6f, size.height / 2);
    addChild(gatherPowerEffect);
    // Keeps the effect silent until gatherPowerStart resets it.
    gatherPowerEffect->stopSystem();
}
