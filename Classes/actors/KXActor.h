#pragma once
// The hero of a run: one transparent sprite carrying his skeletal armature, his
// effect pictures and all of his run state (physics, the state machine, combat
// values, hit points, experience, transformation, rides and pick-ups). The
// control layer builds one per run; the others reach him through it.
//
// The sources are split by concern: creation and stats (KXActor.cpp), movement
// and road collision (KXActorMotion.cpp), states and animation
// (KXActorState.cpp), damage, death and relive (KXActorDamage.cpp), experience
// (KXActorLevel.cpp), and the actions: transformation, rides, pick-ups, attacks
// and big skills (KXActorTransform/Ride/PickUp/Attack/Skill.cpp).

#include <cstdint>
#include <initializer_list>
#include <string>

#include "actors/AttackState.h"
#include "actors/HeroState.h"
#include "stage/base/RefList.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/ArmatureAnimation.h"

namespace stage {
class Animate;
class Armature;
class Bone;
class FiniteTimeAction;
class ParticleSystem;
class Sequence;
}  // namespace stage

class KXBox;
class KXNpc;
class KXControlLayer;
class KXMapLayer;
class KXEffectLayer;
class KXGameHud;
struct ActorDisplay;

// The kinds of changeContentSize: a ride's picture, or the armature's size.
enum CONTENT_SIZE {
    CONTENT_SIZE_MOTORBIKE = 0,
    CONTENT_SIZE_PLANE = 1,
    CONTENT_SIZE_NORMAL = 2,
    CONTENT_SIZE_ATTACKING = 3,
    CONTENT_SIZE_GIANT = 4,
};

class KXActor : public stage::Sprite {
public:
    // Action tags on the hero (the blink at a flight's end, 18, runs on the armature).
    static constexpr int kHugeActionTag = 11;
    static constexpr int kCarActionTag = 12;
    static constexpr int kPlaneActionTag = 13;
    static constexpr int kArmatureFlashActionTag = 14;
    static constexpr int kFlyActionTag = 15;
    static constexpr int kDeathActionTag = 16;
    // The 0.1 s between changeToNomal and changeToNormalCallBack: death and
    // relive complete a return still pending under this tag.
    static constexpr int kChangeToNormalActionTag = 17;
    static constexpr int kLandingBlinkActionTag = 18;
    // The giant form's warning blink, on the armature: a ride that ends the form
    // stops it, or it would show the armature again over the ride.
    static constexpr int kGiantBlinkActionTag = 19;
    // Children with a tag: the motorbike node and the plane sprite.
    static constexpr int kMotorbikeTag = 66;
    static constexpr int kPlaneTag = 67;
    // Gravity in points per second², and the x the hero is held at while running.
    static constexpr float kGravity = 3500;
    static constexpr float kHoldX = 250;
    // The map's extra speed while the hero is boosted (flights, rides, skills),
    // and how long the boost after the start, a relive or a gap fall lasts.
    static constexpr int kBoostAmount = 700;
    static constexpr float kBoostSeconds = 2.5f;
    // The warning before a flight, a ride or the giant form ends: one second of five blinks.
    static constexpr float kWarningSeconds = 1.0f;
    static constexpr int kWarningBlinks = 5;
    // How long the map shakes at the battle axe's big blows.
    static constexpr float kBigBlowShake = 0.3f;
    // The highest level play can reach; experience no longer counts there.
    static constexpr int kMaxLevel = 999;

    // --- creation and stats ---
    // The hero on the frame "game_dj_mb.png"; null (logged) when it is missing.
    static KXActor* createActor(int type);
    static KXActor* createWithSpriteFrame(stage::SpriteFrame* frame, int type);
    // "boy1" for type 0, null for any other.
    static const char* getArmatureName(int type);

    KXActor() = default;
    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);
    ~KXActor() override;

    void initChildSprite();
    void initSaveLevelData();
    void initValues();
    void updateJumpTimes();
    // The combat values of a HERO_FORM row, then full hit points of that row.
    void initDataWithSaveLevelAndType(int form);
    void initHpWithType(int form);
    void initArmature(const char* name, float extraScale);
    // A CONTENT_SIZE; other values change nothing.
    void changeContentSize(int kind);

    // The armature's two callbacks.
    virtual void animationEvent(stage::Armature* armature, stage::MovementEventType movementType,
                                const std::string& movementId);
    virtual void onFrameEvent(stage::Bone* bone, const std::string& eventName, int originFrame,
                              int currentFrame);

    virtual stage::Armature* getArmature() const { return Armature; }
    virtual void setArmature(stage::Armature* armature) { Armature = armature; }
    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual bool getIsBindX() const { return IsBindX; }
    virtual void setIsBindX(bool on) { IsBindX = on; }
    virtual bool getIsOnLand() const { return IsOnLand; }
    virtual void setIsOnLand(bool on) { IsOnLand = on; }
    virtual bool getIsOnBlock() const { return IsOnBlock; }
    virtual void setIsOnBlock(bool on) { IsOnBlock = on; }
    virtual bool getIsDizzy() const { return IsDizzy; }
    virtual void setIsDizzy(bool on) { IsDizzy = on; }
    virtual float getSpeed() const { return Speed; }
    virtual void setSpeed(float speed) { Speed = speed; }
    virtual float getActorGravity() const { return ActorGravity; }
    virtual void setActorGravity(float gravity) { ActorGravity = gravity; }
    virtual bool getIsFlying() const { return IsFlying; }
    virtual void setIsFlying(bool on) { IsFlying = on; }
    virtual bool getIsHuge() const { return IsHuge; }
    virtual void setIsHuge(bool on) { IsHuge = on; }
    virtual bool getIsInCar() const { return IsInCar; }
    virtual void setIsInCar(bool on) { IsInCar = on; }
    virtual bool getIsInPlane() const { return IsInPlane; }
    virtual void setIsInPlane(bool on) { IsInPlane = on; }
    virtual bool getIsAutoCoin() const { return IsAutoCoin; }
    virtual void setIsAutoCoin(bool on) { IsAutoCoin = on; }
    virtual int getStandHighLevel() const { return StandHighLevel; }
    virtual void setStandHighLevel(int level) { StandHighLevel = level; }
    virtual float getMaxLeftPosX() const { return MaxLeftPosX; }
    virtual void setMaxLeftPosX(float x) { MaxLeftPosX = x; }
    virtual int getMaxJumpTimes() const { return MaxJumpTimes; }
    virtual void setMaxJumpTimes(int times) { MaxJumpTimes = times; }
    virtual int getBaseJumpHigh() const { return BaseJumpHigh; }
    virtual void setBaseJumpHigh(int speed) { BaseJumpHigh = speed; }
    virtual float getLandSpeedChangeValue() const { return LandSpeedChangeValue; }
    virtual void setLandSpeedChangeValue(float value) { LandSpeedChangeValue = value; }
    virtual bool getIsIgnoreGravity() const { return IsIgnoreGravity; }
    virtual void setIsIgnoreGravity(bool on) { IsIgnoreGravity = on; }
    virtual int getEquipType() const { return EquipType; }
    virtual void setEquipType(int type) { EquipType = type; }
    virtual KXActor* getEnemy() const { return Enemy; }
    virtual void setEnemy(KXActor* enemy) { Enemy = enemy; }
    virtual int getGoldCount() const { return GoldCount; }
    virtual void setGoldCount(int count) { GoldCount = count; }
    virtual int getGlCount() const { return GlCount; }
    virtual void setGlCount(int count) { GlCount = count; }
    virtual int getHpPre() const { return HpPre; }
    virtual void setHpPre(int hp) { HpPre = hp; }
    virtual int getHp() const { return Hp; }
    virtual void setHp(int hp) { Hp = hp; }
    virtual int getHpMax() const { return HpMax; }
    virtual void setHpMax(int hp) { HpMax = hp; }
    virtual int getLevel() const { return Level; }
    virtual void setLevel(int level) { Level = level; }
    virtual float getPower() const { return Power; }
    virtual void setPower(float power) { Power = power; }
    virtual int getExp() const { return Exp; }
    virtual void setExp(int exp) { Exp = exp; }
    virtual int getCurrentExpMax() const { return CurrentExpMax; }
    virtual void setCurrentExpMax(int exp) { CurrentExpMax = exp; }
    virtual int getBaseAttackValue() const { return BaseAttackValue; }
    virtual void setBaseAttackValue(int value) { BaseAttackValue = value; }
    virtual int getAttackValue1() const { return AttackValue1; }
    virtual void setAttackValue1(int value) { AttackValue1 = value; }
    virtual int getAttackValue2() const { return AttackValue2; }
    virtual void setAttackValue2(int value) { AttackValue2 = value; }
    virtual int getAttackValue3() const { return AttackValue3; }
    virtual void setAttackValue3(int value) { AttackValue3 = value; }
    virtual int getAttackValue4() const { return AttackValue4; }
    virtual void setAttackValue4(int value) { AttackValue4 = value; }
    virtual int getAttackValueX() const { return AttackValueX; }
    virtual void setAttackValueX(int value) { AttackValueX = value; }
    virtual int getAttackValueXX() const { return AttackValueXX; }
    virtual void setAttackValueXX(int value) { AttackValueXX = value; }
    virtual int getAttackValueXXX() const { return AttackValueXXX; }
    virtual void setAttackValueXXX(int value) { AttackValueXXX = value; }
    virtual int getSkill1Value() const { return Skill1Value; }
    virtual void setSkill1Value(int value) { Skill1Value = value; }
    virtual int getSkill2Value() const { return Skill2Value; }
    virtual void setSkill2Value(int value) { Skill2Value = value; }
    virtual int getAttackNormalLevel() const { return AttackNormalLevel; }
    virtual void setAttackNormalLevel(int level) { AttackNormalLevel = level; }
    virtual int getAttackXXLevel() const { return AttackXXLevel; }
    virtual void setAttackXXLevel(int level) { AttackXXLevel = level; }
    virtual int getAttackXXXLevel() const { return AttackXXXLevel; }
    virtual void setAttackXXXLevel(int level) { AttackXXXLevel = level; }
    virtual int getHpLevel() const { return HpLevel; }
    virtual void setHpLevel(int level) { HpLevel = level; }
    virtual int getPowerLevel() const { return PowerLevel; }
    virtual void setPowerLevel(int level) { PowerLevel = level; }
    virtual int getSkill1Level() const { return Skill1Level; }
    virtual void setSkill1Level(int level) { Skill1Level = level; }
    virtual int getSkill2Level() const { return Skill2Level; }
    virtual void setSkill2Level(int level) { Skill2Level = level; }
    virtual int getLandCollideType() const { return LandCollideType; }
    virtual void setLandCollideType(int type) { LandCollideType = type; }
    virtual bool getIsWithDefense() const { return IsWithDefense; }
    virtual void setIsWithDefense(bool on) { IsWithDefense = on; }
    virtual bool getIsInBigSkill() const { return IsInBigSkill; }
    virtual void setIsInBigSkill(bool on) { IsInBigSkill = on; }
    virtual bool getIsInProtected() const { return IsInProtected; }
    virtual void setIsInProtected(bool on) { IsInProtected = on; }
    virtual bool getDownWait() const { return DownWait; }
    virtual void setDownWait(bool on) { DownWait = on; }
    virtual stage::RefList<stage::Ref>* getAttackedArray() const { return AttackedArray; }
    virtual void setAttackedArray(stage::RefList<stage::Ref>* list) { AttackedArray = list; }
    virtual int getAttackState() const { return AttackState; }
    virtual void setAttackState(int state) { AttackState = state; }
    virtual int getActorState() const { return ActorState; }
    virtual void setActorState(int state) { ActorState = state; }
    virtual stage::Armature* getMount() const { return Mount; }
    virtual void setMount(stage::Armature* mount) { Mount = mount; }
    virtual int getCurrentBigSkill() const { return CurrentBigSkill; }
    virtual void setCurrentBigSkill(int skill) { CurrentBigSkill = skill; }
    virtual bool getIsGatherPower() const { return IsGatherPower; }
    virtual void setIsGatherPower(bool on) { IsGatherPower = on; }
    virtual bool getIsSuperMan() const { return IsSuperMan; }
    virtual void setIsSuperMan(bool on) { IsSuperMan = on; }
    // The collision rectangle: the ride's picture in world space while riding,
    // else the armature-based size around the hero, in his parent's space.
    stage::Rect boundingBox() const override;

    // --- movement and road collision ---
    // Forwards to the sprite's own.
    void setPosition(const stage::Vec2& position) override;
    using stage::Sprite::setPosition;
    // The hero's own timer, every frame: it runs after the registered per-frame
    // updates (effect layer, map, control layer), so they see his state of the
    // frame before.
    void update(float dt) override;
    void updateGravityEffect(float dt);
    void updateCollide(float dt);
    void collideOver(float dt);
    void updateCollideNpc(float dt);
    void jump(float height, bool force);
    stage::Vec2 getRightPos() const;
    stage::Vec2 getUpPos() const;
    stage::Vec2 getBottomPos() const;
    void repairPosYOnRoad();
    void clearBoxBind(stage::Node* object);
    bool getIsWillLand() const;
    void landSpeedChange(float value);

    // --- states and animation ---
    void updateState(int state, bool force);
    void playAnimateByName(const char* movement);
    // False through flights, death, big skills, without hit points and in the
    // attacks that take the controls (jump attack, XX, XXX).
    bool isCanBeControl() const;
    void updateForGoOnAttack(float dt);
    void initTipsOnHead();
    void showTipsOnHead(int index);
    void hideTipsOnHead(int index);
    bool isTipsShow(int index) const;
    void hideAllTips();

    // --- damage, bad effects, death and relive ---
    void beHit(int delta, KXBox* source);
    // Hp += delta, clamped to 0..HpMax.
    void updateHp(int delta);
    bool getIsProtected() const;
    void protectTime(float seconds);
    void updateForProtect(float dt);
    void showDefense();
    void hideDefense();
    void updateDefense();
    void showBeHitEffect(KXBox* source);
    void showBeHitEffectCallBack();
    void dizzy();
    void dizzyCancle();
    void freeze();
    void freezeCancle();
    void cancleBadEffect();
    void updateForBadEffect(float dt);
    // Dizzy or frozen.
    bool isInBadState() const;
    void initForBadEffect();
    bool collideBossEffect(KXNpc* enemy);
    void death();
    void deathCallBack();
    // The start of a run and the relive after a death.
    void reset();
    void relive();
    // A return to the normal form still waiting for its 0.1 s is finished now.
    void completePendingReturn();

    // --- experience and level ---
    void updateExp(int amount);
    // The level-up test on the saved values, for callers outside a run.
    static void checkLevelUp(int amount);
    // Experience the level after `level` needs: 12 × level² + 100.
    static int expNeededAt(int level);
    void updateLevel(int amount);
    void showLevelUp();
    void hideLevelUp();
    void initLevelUp();

    // --- actions ---
    // Transformation and gathering power.
    static const char* getSuperManName(int type);
    bool changeSuperMan();
    void changeSuperManOver();
    void updateForChangeTime(float dt);
    // Share of the transformation left, in percent; 0 while Power is 0 or less.
    float getRemainChangeTimePercent() const;
    void changeCallback();
    void changeToNomal();
    void changeToNormalCallBack();
    float getExtraArmatureScale() const;
    void gatherPowerStart();
    void gatherPowerStop();
    void initGatherPowerEffect();

    // Rides.
    void inCar(float seconds, KXBox* box);
    void inCarPreviousCallBack();
    void inCarCallBack();
    void carJump();
    void carSpeedUp();
    void inPlane(float seconds, KXBox* box);
    void inPlanePreviousCallBack();
    void inPlaneCallBack();
    void updateForShotInPlane(float dt);

    // Pick-ups and the timed effects they start.
    bool collideWithGift(KXBox* object);
    void fly(float seconds, bool force);
    void flyPreviousCallBack();
    void flyCallBack();
    void huge(float seconds);
    void hugePreviousCallBack();
    void hugeCallBack();
    void autoCoin(float seconds);
    void autoCoinCallBack();
    void autoCoinGet(KXBox* object);

    // Attacks and combos.
    void attack();
    void attackXX();
    void attackXXX();
    void doAttack(int attackState);
    void selectAttack();
    bool getIsAttack() const;
    int getRealAttackValue() const;
    stage::Rect getAttackRect() const;
    void updateCollideAttack(float dt);
    bool collideWithBullet(KXBox* shot);

    // Big skills.
    static int getSkillByIndex(int slot, int heroIndex);
    void showBigSkill(int skill);
    bool isTapToShotStarHand() const;
    void shotOneHand();
    void shotBulletToSuperModeBoss(const stage::Vec2& target);
    void showStarHand();
    void updateForShotAllScreen(float dt);
    void showStarHandCallBack();
    void showNewBattleax();
    void showNewBattleaxCallBack();
    void showNewBattleaxDamage(const char* eventName);
    void showBattleaxCallBack1();
    void showBattleaxCallBack2(stage::Node* sprite);
    void showBattleaxCallBack3(stage::Node* blade);
    void showBattleaxCallBack4(stage::Node* blade);
    void showBattleaxCallBack5(stage::Node* blade);
    void showBattleaxCallBack6(stage::Node* blade);
    void removeSelfCallBack(stage::Node* node);
    void callBackForRemoveBox(stage::Node* node);

private:
    // The run's layers, through the registry; null outside a run.
    static KXControlLayer* runControl();
    static KXMapLayer* runMap();
    static KXEffectLayer* runEffects();
    static KXGameHud* runHud();
    // Queued, as every effect of the run.
    static void playSound(int soundId);
    // A frame animation of the animation packs; null (logged) when missing.
    static stage::Animate* packAnimation(const char* name);
    // The steps that exist, in order: a missing pack animation is left out.
    static stage::Sequence* sequenceOf(std::initializer_list<stage::FiniteTimeAction*> steps);
    // The map's dimming overlay (its child with tag 100) scaled up and faded in,
    // or faded out with the map resumed.
    static void dimMap(float seconds);
    static void undimMapAndResume();
    static void releaseHudTouchLock();
    // In [0, 1), from the run's generator.
    static double randomUnit();
    // A pack animation for ever on a node; skipped when missing.
    static void playForever(stage::Node* node, const char* animation);

    const ActorDisplay& actorDisplay() const;
    // The saved level within 0..kMaxLevel (logged when it was not); the store keeps its value.
    static int savedLevel();
    // A saved attribute level (attacks, hit points, power, skills) within the same bounds.
    static int savedAttributeLevel(int id);
    // The form's armature in place of the current one; none when it isn't loaded.
    void replaceArmature(const char* name, float extraScale);

    void checkScreenBounds();
    void fallIntoGap();
    // One solid road object met by the object pass, with the hero's penetration.
    void collideWithSolid(KXBox* box, int ox, int oy, stage::Vec2& p);
    void landOnRoad(KXBox* box, int oy, stage::Vec2& p);
    void enterState(int state);
    void showFlyEffect();
    void endTransformationCutScene();
    void setArmatureOpacity(std::uint8_t opacity);
    void flashTwice(const char* animation);
    void flashArmatureGreen();
    void endEffectsForRelive();
    // Ends a big skill or the cut-scene whose end a death stopped.
    void endBigSkill();

    // The shape of the rides and the giant form: `seconds`, then `warning`, a
    // one-second wait, then `end`; one action under `tag`.
    stage::Action* runEffectTimeline(float seconds, int tag, void (KXActor::*warning)(),
                                     void (KXActor::*end)());
    // The wind and the HUD's controls follow a ride's start and end.
    static void switchRideEffects(bool riding);
    // The armature's scale of the current form (the giant form's is 1.5 times it).
    float armatureScale() const;
    // The pick-ups' cases that are more than a break effect and a removal.
    bool takeObject(KXBox* object, int kind);
    void takeTimePlus(KXBox* object);
    void touchIce(KXBox* object);
    bool breakWithAttack(KXBox* object);
    // One frame's hits of the current attack step, with the spark of their hit animation.
    void strikeRoadObjects(const stage::Rect& blow, const stage::Vec2& spark);
    void strikeEnemies(const stage::Rect& blow, const stage::Vec2& spark);
    static void playHitSpark(const stage::Vec2& at);
    void strikeShotBack(KXBox* shot);
    // An axe blow on every enemy of the map (big or small), then every shot is removed.
    void axeBlow(bool big);

    bool isBlockedInPass = false;
    bool isLandedInPass = false;
    stage::Armature* Armature = nullptr;  // a child
    int Type = 0;
    bool IsBindX = true;
    bool IsOnLand = false;
    bool IsOnBlock = false;
    bool IsDizzy = false;
    float Speed = 0;
    float ActorGravity = 3500;
    bool IsFlying = false;
    bool IsHuge = false;
    bool IsInCar = false;
    bool IsInPlane = false;
    bool IsAutoCoin = false;
    int StandHighLevel = 0;
    float MaxLeftPosX = 250;
    int MaxJumpTimes = 2;
    int BaseJumpHigh = 850;
    float LandSpeedChangeValue = 0;
    bool IsIgnoreGravity = false;
    int EquipType = 0;
    KXActor* Enemy = nullptr;
    int GoldCount = 0;
    int GlCount = 0;
    int HpPre = 0;
    int Hp = 0;
    int HpMax = 0;
    int Level = 0;
    float Power = 0;
    int Exp = 0;
    int CurrentExpMax = 0;
    int BaseAttackValue = 0;
    int AttackValue1 = 0;
    int AttackValue2 = 0;
    int AttackValue3 = 0;
    int AttackValue4 = 0;
    int AttackValueX = 0;
    int AttackValueXX = 0;
    int AttackValueXXX = 0;
    int Skill1Value = 0;
    int Skill2Value = 0;
    int AttackNormalLevel = 0;
    int AttackXXLevel = 0;
    int AttackXXXLevel = 0;
    int HpLevel = 0;
    int PowerLevel = 0;
    int Skill1Level = 0;
    int Skill2Level = 0;
    int LandCollideType = 5;
    bool IsWithDefense = false;
    bool IsInBigSkill = false;
    bool IsInProtected = false;
    bool DownWait = false;
    stage::Sprite* hitFlashSprite = nullptr;              // a child
    stage::RefList<stage::Ref>* AttackedArray = nullptr;  // owned
    float baseWidth = 0;
    int AttackState = ATTACK_NONE;
    int ActorState = HERO_JUMP;
    int jumpCount = 0;
    float protectTimer = 0;
    float dizzyTimer = 0;
    float freezeTimer = 0;
    stage::Sprite* iceSprite = nullptr;  // a child
    float comboTimer = 0;
    stage::Sprite* flyEffectSprite = nullptr;  // a child
    stage::Sprite* shieldSprite = nullptr;     // a child
    stage::Sprite* levelUpSprite = nullptr;    // a child
    stage::Armature* Mount = nullptr;
    int CurrentBigSkill = 0;
    stage::RefList<stage::Ref>* starHandTargets = nullptr;  // never built
    stage::ParticleSystem* gatherPowerEffect = nullptr;     // a child
    bool IsGatherPower = false;
    bool IsSuperMan = false;
    float changeTimeLeft = 0;
    stage::Sprite* headTipSprite = nullptr;  // a child
};
