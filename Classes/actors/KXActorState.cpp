// The hero's action state (State pattern): the one gate most changes pass
// through, what each state plays on entry, the reaction to finished movements,
// the combo window and the warning over his head.

#include "actors/KXActor.h"
#include "app/SoundId.h"
#include "stage/actions/Actions.h"
#include "stage/media/Animate.h"
#include "stage/skeletal/Armature.h"

namespace {

// The combo stays open this long after the start of its latest step.
constexpr float kComboWindow = 1.0f;
// The battle axe's second and third movements put the hero at these fixed x positions, whatever
// his x was before.
constexpr float kBattleaxSecondX = 400;
constexpr float kBattleaxThirdX = 250;
constexpr const char* kHeadTipFile = "game/icon_Agility.png";
constexpr int kHeadTipZ = 100;

bool isStandOrRun(int state) {
    return state == HERO_STAND || state == HERO_RUN;
}

// The gate's refusals, in the order they are tested.
bool refuses(int current, int requested, bool force) {
    // These three states refuse each request, even a forced one. Code that wants the hero out of
    // them has to write ActorState directly before it asks for a new state.
    if (current == HERO_DEAD || current == HERO_DIZZY || current == HERO_FROZEN) return true;
    // Standing and running are not restarted even by force, so a repeated request does not jerk
    // the movement back to its first frame. For other states a forced repeat passes, which lets
    // one attack follow another.
    if (current == requested && isStandOrRun(requested)) return true;
    if (current == requested && !force) return true;
    // Force does not help here either: a flinch or an attack gives way to standing or running only
    // after ActorState has been changed, which animationEvent does when the movement completes.
    if ((current == HERO_BE_HIT || current == HERO_ATTACK) && isStandOrRun(requested)) return true;
    // In flight an unforced request passes only for a jump. For example, HERO_FLY to HERO_BE_HIT
    // is refused with force false and accepted with force true.
    return current == HERO_FLY && requested != HERO_JUMP && !force;
}

// The movements whose end returns the hero to running.
bool endsInRun(const std::string& movement) {
    // The names must match the armature's movement ids exactly, including case. An attack movement
    // that is neither listed here nor handled by name in animationEvent ends in HERO_ATTACK_END
    // and stays there until another change.
    static const char* const kAttackMovements[] = {"ATTACK_1",   "ATTACK_2",      "ATTACK_3",   "ATTACK_4",
                                                   "attack_X_X", "jump_attack_1", "attack_X_1", "attack_X_2"};
    for (const char* name : kAttackMovements)
        if (movement == name) return true;
    return false;
}

}  // namespace

// A refused request returns before anything is touched, so the running movement goes on. An
// accepted one clears what the old state left behind, enters the new state and only then stores
// it; code called from enterState therefore still reads the old ActorState.
void KXActor::updateState(int state, bool force) {
    if (refuses(ActorState, state, force)) return;
    // Set on each accepted change, so leaving an attack by whatever route brings the normal size
    // back.
    changeContentSize(state == HERO_ATTACK ? CONTENT_SIZE_ATTACKING : CONTENT_SIZE_NORMAL);
    updateDefense();
    if (Armature != nullptr) Armature->getAnimation()->stop();
    // The flight effect is put away on each change, and enterState shows it again for HERO_FLY.
    // Stopping its actions also keeps a forced repeat of flying from stacking a second endless
    // animation.
    if (flyEffectSprite != nullptr) {
        flyEffectSprite->stopAllActions();
        flyEffectSprite->setVisible(false);
    }
    DownWait = false;
    // Lifts the pause that HERO_FROZEN puts on the animation. It has to come before enterState,
    // which would otherwise have its own pause undone at once.
    if (Armature != nullptr) Armature->getAnimation()->resume();
    enterState(state);
    ActorState = state;
    // Each accepted attack, a forced repeat included, starts with an empty list, so entries from
    // the previous step do not carry over.
    if (state == HERO_ATTACK && AttackedArray != nullptr) AttackedArray->removeAll();
}

// Called by updateState after the old movement has been stopped. States without a case, such as
// HERO_DEAD, start no movement here.
void KXActor::enterState(int state) {
    switch (state) {
        case HERO_JUMP:
            playAnimateByName(IsOnLand ? "jump_1" : "jump_2");
            playSound(SOUND_ATTACK_START);
            break;
        case HERO_STAND:
            playAnimateByName("stand");
            break;
        case HERO_RUN:
            playAnimateByName("run");
            break;
        case HERO_FLY:
            showFlyEffect();
            playAnimateByName("fly");
            break;
        case HERO_ATTACK:
            // Reopens the combo window for this step; updateForGoOnAttack counts up from here.
            comboTimer = 0;
            selectAttack();
            break;
        case HERO_BE_HIT:
            playAnimateByName("be_hit");
            break;
        case HERO_DIZZY:
            playAnimateByName("dizzy");
            break;
        case HERO_FROZEN:
            // No movement is played for this state. The animation stays paused until the next
            // accepted change resumes it.
            if (Armature != nullptr) Armature->getAnimation()->pause();
            break;
        default:
            break;
    }
}

void KXActor::showFlyEffect() {
    if (flyEffectSprite == nullptr) return;
    flyEffectSprite->setVisible(true);
    flyEffectSprite->setOpacity(255);
    flyEffectSprite->setAnchorPoint(stage::Vec2(0.8f, 0.48f));
    // The centre is taken from the content size that updateState has just set, so the size change
    // must come before this call.
    flyEffectSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    if (stage::Animate* animation = packAnimation("fly_effect"))
        flyEffectSprite->runAction(stage::RepeatForever::create(animation));
}

void KXActor::animationEvent(stage::Armature* /*armature*/, stage::MovementEventType movementType,
                             const std::string& movementId) {
    // Only the end of a movement that does not loop matters here; start and loop events are
    // ignored.
    if (movementType != stage::MovementEventType::Complete) return;
    // The battle axe's three movements follow each other without leaving the attack.
    if (movementId == "attak_Z_1b") {
        // Returning early leaves ActorState at its attack value, so the gate goes on refusing to
        // stand or run between the axe's movements.
        playAnimateByName("attak_Z_2b");
        setPositionX(kBattleaxSecondX);
        return;
    }
    if (movementId == "attak_Z_2b") {
        playAnimateByName("attak_Z_3b");
        setPositionX(kBattleaxThirdX);
        return;
    }
    if (movementId == "attak_Z_3b") {
        showNewBattleaxCallBack();
        return;
    }
    if (movementId == "attak_Z_1a") return;
    // Opens the gate for the calls below. When "ATTACK_1" completes, HERO_ATTACK would refuse
    // HERO_RUN even with force; from HERO_ATTACK_END the same request passes.
    ActorState = HERO_ATTACK_END;
    if (movementId == "be_hit") {
        updateState(HERO_STAND, true);
    } else if (movementId == "bs_ac") {
        endTransformationCutScene();
    } else if (endsInRun(movementId)) {
        updateState(HERO_RUN, true);
    }
}

// Takes back what changeSuperManOver set up: the dimmed and paused map, the ignored gravity and
// the big-skill flag. animationEvent has already moved ActorState to HERO_ATTACK_END, so the run
// is accepted.
void KXActor::endTransformationCutScene() {
    undimMapAndResume();
    IsIgnoreGravity = false;
    IsInBigSkill = false;
    Speed = 0;
    updateState(HERO_RUN, true);
}

void KXActor::playAnimateByName(const char* movement) {
    if (Armature != nullptr && movement != nullptr) Armature->getAnimation()->play(movement);
}

bool KXActor::isCanBeControl() const {
    if (ActorState == HERO_FLY || ActorState == HERO_DEAD || IsInBigSkill || Hp < 1) return false;
    // An attack blocks control only in the four kinds named below; the other attack steps leave it
    // open, so the next step can be asked for.
    if (ActorState != HERO_ATTACK) return true;
    return AttackState != ATTACK_JUMP && AttackState != ATTACK_XX && AttackState != ATTACK_XXX_1 &&
           AttackState != ATTACK_XXX_2;
}

// A timer at or past the window means the combo is closed, and the call returns at once. With the
// timer at 0.98 and dt 0.03 it reaches 1.01, AttackState is cleared once, and later calls do
// nothing until an attack resets the timer to 0.
void KXActor::updateForGoOnAttack(float dt) {
    if (comboTimer >= kComboWindow) return;
    comboTimer += dt;
    if (comboTimer >= kComboWindow) AttackState = ATTACK_NONE;
}

void KXActor::initTipsOnHead() {
    headTipSprite = stage::Sprite::create(kHeadTipFile);
    // Without the picture the pointer stays null, and the show, hide and query methods below turn
    // into no-ops or false.
    if (headTipSprite == nullptr) return;
    const stage::Size size = getContentSize();
    headTipSprite->setPosition(size.width / 2 + 30, size.height + 50);
    headTipSprite->setVisible(false);
    addChild(headTipSprite, kHeadTipZ);
}

void KXActor::showTipsOnHead(int index) {
    if (index == 0 && headTipSprite != nullptr) headTipSprite->setVisible(true);
}

void KXActor::hideTipsOnHead(int index) {
    if (index == 0 && headTipSprite != nullptr) headTipSprite->setVisible(false);
}

bool KXActor::isTipsShow(int index) const {
    // Index 0 is the only tip there is; other indexes report false.
    return index == 0 && headTipSprite != nullptr && headTipSprite->isVisible();
}

void KXActor::hideAllTips() {
    hideTipsOnHead(0);
}
