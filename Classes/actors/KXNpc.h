#pragma once
// An enemy of the run, ordinary monster or boss: a road object that the map
// builds, moves and recycles, drawn by the skeletal armature of its family and
// made strong by its kind's rows of npcStatTable and npcDisplayTable.

#include <string>

#include "actors/NpcStatTable.h"
#include "stage/base/Geometry.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "world/KXBox.h"
#include "world/KXMapLayerTables.h"

class KXActor;
class KXEffectLayer;
class KXMapLayer;

namespace stage {
class Armature;
class Bone;
class Node;
class SpriteFrame;
}  // namespace stage

class KXNpc : public KXBox {
public:
    // Action tags on the enemy node (and, for the skills, on its armature).
    static constexpr int kLungeActionTag = 9;
    static constexpr int kJumpBackActionTag = 10;
    static constexpr int kGapCrossActionTag = 12;
    static constexpr int kBossSkillActionTag = 13;
    // The light ball of the type-5 boss's skill, a child of the boss.
    static constexpr int kSkillChildTag = 14;
    // A bone that has broken off.
    static constexpr int kBrokenBoneTag = 13;

    // Gravities: an enemy on foot, a flying one, and a flyer weighed down (a boss
    // whose wings broke; the gravity bomb falls as fast). The fight tick takes any
    // gravity below the road's for a flying enemy.
    static constexpr float kRoadGravity = 3500;
    static constexpr float kFlyingGravity = 350;
    static constexpr float kHeavyFlyingGravity = 875;

    // ----- Creation and kinds -----------------------------------------------------

    // An enemy of an NPC_TYPE on the placeholder frame; null (logged) when the frame is missing.
    static KXNpc* createNpc(int type);
    static KXNpc* createWithSpriteFrame(stage::SpriteFrame* frame, int type);
    using KXBox::init;
    bool init(stage::SpriteFrame* frame, int type);

    void initChildSprite();
    void initValues();
    // Mode 2 and 4: the body size; 3: half its height; others nothing.
    void changeContentSize(int mode);
    void initForSpecialNpc();
    // The armature family of an NPC_TYPE, null for any other value.
    static const char* getArmatureName(int type);
    // value (IAttackValue for 0) raised by 5 % per hero level.
    int getAttackValue(int value);
    using KXBox::getAttackValue;
    // What a gift box of a BOX_TYPE is worth: 100 gold, 8 stones or 1.
    static int getCount(int boxType);
    void changeFaceTo();
    stage::Vec2 getUpPos() const;
    stage::Vec2 getLeftPos() const;

    // ----- Engine node overrides ----------------------------------------------------

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // ----- KXBox overrides, in KXBox's slot order -------------------------------------

    void noParent() override;
    bool shouldBeRecycle() override;
    bool shouldBeMoveWithMap() override;
    int getHp() const override { return Hp; }
    void setHp(int hp) override { Hp = hp; }
    bool collideWithRoadGap(KXBox* gap) override;
    stage::Rect boundingBox() const override;

    // ----- Added virtual operations, in slot order --------------------------------------

    virtual void animationEvent(stage::Armature* armature, stage::MovementEventType movementType,
                                const std::string& movementId);
    virtual void onFrameEvent(stage::Bone* bone, const std::string& eventName, int originFrameIndex,
                              int currentFrameIndex);

    virtual stage::Armature* getArmature() const { return Armature; }
    virtual void setArmature(stage::Armature* armature) { Armature = armature; }
    virtual int getNpcType() const { return NpcType; }
    virtual void setNpcType(int type) { NpcType = type; }
    virtual int getHpMax() const { return HpMax; }
    virtual void setHpMax(int hp) { HpMax = hp; }
    virtual int getExpWith() const { return ExpWith; }
    virtual void setExpWith(int exp) { ExpWith = exp; }
    virtual int getIAttackValue() const { return IAttackValue; }
    virtual void setIAttackValue(int value) { IAttackValue = value; }
    virtual int getAttackRange() const { return AttackRange; }
    virtual void setAttackRange(int range) { AttackRange = range; }
    virtual float getAttackSpeed() const { return AttackSpeed; }
    virtual void setAttackSpeed(float seconds) { AttackSpeed = seconds; }
    virtual float getSearchRange() const { return SearchRange; }
    virtual void setSearchRange(float range) { SearchRange = range; }
    virtual bool getIsBoss() const { return IsBoss; }
    virtual void setIsBoss(bool boss) { IsBoss = boss; }
    virtual int getRunWay() const { return RunWay; }
    virtual void setRunWay(int way) { RunWay = way; }
    virtual bool getIsInBack() const { return IsInBack; }
    virtual void setIsInBack(bool back) { IsInBack = back; }
    virtual bool getIsBackInHit() const { return IsBackInHit; }
    virtual void setIsBackInHit(bool back) { IsBackInHit = back; }
    virtual KXActor* getEnemy() const { return Enemy; }
    virtual void setEnemy(KXActor* enemy) { Enemy = enemy; }
    virtual bool getIsMoveWithMap() const { return IsMoveWithMap; }
    virtual void setIsMoveWithMap(bool move) { IsMoveWithMap = move; }
    virtual bool getIsInBigSkillMode() const { return IsInBigSkillMode; }
    virtual void setIsInBigSkillMode(bool on) { IsInBigSkillMode = on; }
    virtual bool getIsAutoAttack() const { return IsAutoAttack; }
    virtual void setIsAutoAttack(bool on) { IsAutoAttack = on; }
    virtual bool getIsAutoMove() const { return IsAutoMove; }
    virtual void setIsAutoMove(bool on) { IsAutoMove = on; }
    virtual bool getIsInBigSkill() const { return IsInBigSkill; }
    virtual void setIsInBigSkill(bool on) { IsInBigSkill = on; }
    virtual int getBossSkillType() const { return BossSkillType; }
    virtual void setBossSkillType(int type) { BossSkillType = type; }
    virtual bool getInSuperMode() const { return InSuperMode; }
    virtual void setInSuperMode(bool on) { InSuperMode = on; }
    virtual int getWeakRank() const { return WeakRank; }
    virtual void setWeakRank(int rank) { WeakRank = rank; }
    virtual int getAttackState() const { return AttackState; }
    virtual void setAttackState(int state) { AttackState = state; }
    virtual int getNpcState() const { return NpcState; }
    virtual void setNpcState(int state) { NpcState = state; }

    // ----- States, animation and movement ------------------------------------------------

    // The state gate: DEAD is final, a strike or flinch runs to its end unless forced.
    void updateState(int state, bool force);
    void attack();
    void playAnimateByName(const char* name);
    void updateForEnemy(float dt);
    void updateForAttack(float dt);
    void speedUp();
    void jumpBack();
    void jumpBackCallBack();
    void changeToRightWay();
    // A boss calls in a monster of that NPC_TYPE at (850, 300).
    void showEnemy(int type);

    // ----- Fight logic ----------------------------------------------------------------------

    // The fight tick, every 1.0 s; dt is the time since the last tick.
    void updateForFightLogic(float dt);
    void updateForSkill(float dt);
    void showBigSkill();
    void showBigSkillCallBack();
    void showBigSkillCallBackForHit();
    void showSpikes();
    void showSpikesCallBack();
    void showHuiLiBullet();
    void showGreenLight();
    void showNomalBomb(int boxType);
    // Removes the shot at the end of its flight. Static: the shot may outlive its enemy.
    static void showNomaBombCallBack(stage::Node* shot);

    // ----- Damage, weak parts, death and drops ---------------------------------------------

    // value is the damage as a negative number.
    void beHit(int value, bool knockBack);
    // Hp += value, clamped to 0..HpMax.
    void updateHp(int value);
    void superModeBehit();
    bool beHitWhenInSkill();
    void beHitBackEffect();
    void beHitEffect();
    void showBeHitEffectOnPart(stage::Node* part);
    stage::Rect getWeakRect();
    stage::Node* getWeakNode();
    // The rank the current hit points call for. Not the WeakRank property (the
    // parts already broken), whose getter is the const overload: read that one
    // through a const enemy (std::as_const) or the field.
    int getWeakRank();
    // Rank -1 stands for getWeakRank(); null for a kind without weak parts.
    const char* getWeakRectName(int rank);
    // "over" after the end of the kind's death list.
    const char* getBombPartName(int index);
    void SpecialChangeWithPartBomb();
    void partBombEffect(const char* bone, float spread, stage::Node* parent);
    void death();
    void deathEffect();
    void deathCallBack();
    void bombForCoinAndPower();
    void throwGiftWithType(int count);
    void throwOneGift(int boxType, const stage::Vec2& target);

    // --- boss skills (begin)
    // Skill starts, called by the fight tick; each does nothing while a skill runs.
    void boss1SkillStart();
    void boss2SkillStart();
    void boss3SkillStart();
    void boss4SkillStart();
    void boss5SkillStart();
    void boss6SkillStart();
    void boss8SkillStart();
    void boss9SkillStart();
    // Steps run by the skills' own actions.
    void boss1SkillRun();
    void boss1SkillRunCallBack();
    void boss1SkillJump();
    void boss2JudgeNext();
    // Also called by the hero when the green light strikes him.
    void boss2ShowBlink();
    void boss2ShowHit();
    void boss2ShowHitCallBack();
    void boss3ShowSignThreeTimes();
    void boss3ShowSignOnRoad();
    void boss4ShowIceThreeTimes();
    void boss4ShowGatherCo2();
    void boss4ShowIce();
    void boss5ShowRollOn();
    void boss5RollOnHit();
    void boss5ShowFireOn();
    void boss5ShowRollOnCallBack();
    void boss6ShowHammerOnRoad();
    void boss6ShowOnTheRight();
    void boss8ShowSignThreeTimes();
    void boss8ShowSignOnRoad();
    void boss9ShowIceThreeTimes();
    void boss9ShowGatherCo2();
    // Steps started by the armature's movement ends and frame events.
    void boss1SkillHitOnTheRoad();
    void boss2ShowSignLight();
    void boss3ShowBigBall();
    void boss4ShowGatherCo2CallBack();
    void boss6ShowFlyToLeft();
    void boss9ShowGatherCo2CallBack();
    // Ends the running skill: idle state at (700, 170), skillTimer 0, type -1.
    void bossSkillEnd();
    // The motion streak of the dashing boss.
    void initStreak();
    void showStreak();
    void hideStreak();
    void updateForStreak(float dt);
    // Helpers of the fight tick.
    void goOn(float offset, float wait);
    void showGravityBomb(int boxType);
    KXBox* showGravityCollideBomb(int boxType, float scale, float speedScale);
    void showRotateBomb(int boxType);

private:
    // Marks the skill as running (stopping a lunge first when asked); false while one runs.
    bool beginSkill(int bossSkillType, bool stopsLunge);
    // A rise of the skill to a height, then `then` (when given); no gravity meanwhile.
    void riseThen(const stage::Vec2& height, void (KXNpc::*then)());
    // Every action of a skill carries the skill tag, so bossSkillEnd finds them all.
    void runSkillOnSelf(stage::Action* action);
    void runSkillOnArmature(stage::Action* action);
    // `each` three times 2 s apart, 2 s more, then the end of the skill (on the armature).
    void repeatThreeTimesThenEnd(void (KXNpc::*each)());
    // Two warning signs or rattans on the lowest road ahead of the boss.
    void layTwoOnRoad(int boxType);
    // A shot of the fight tick's bombs at the enemy's point, with the enemy's look.
    KXBox* fireBomb(int boxType, const stage::Vec2& at, float scale, int attack);

public:
    // --- boss skills (end)

    KXNpc() = default;

private:
    // The lowest road's stand line, and the height below which a hero's feet are
    // still on that road: the boss-1 slam and the spikes strike only there.
    static constexpr float kLowestRoadY = static_cast<float>(roadStandHeightTable[0]);
    static constexpr float kLowestRoadReach = kLowestRoadY + 80;

    // The run's layers through the registry; null outside a run (the hero is the registry's getActor).
    static KXMapLayer* map();
    static KXEffectLayer* effects();
    // A road object of the level's pool placed on its object layer, or null outside a run.
    static KXBox* placeBox(int boxType, int zOrder, const stage::Vec2& at);
    // The run's random value in [0, 1), drawn now.
    static double randomUnit();
    // A fresh draw spread over [base, base + spread), truncated: the strikes' damage.
    static int drawDamage(int base, int spread);

    // Steps of the algorithms above, in the files of their concern.
    void meleeHit();
    void callForHelp();
    bool drawAbove(float p);
    void tryBossSkill(void (KXNpc::*start)());
    void hover(float low, float lowJump, float highJump, float top);
    void fightStepOfType();
    void flyingKingStep();
    void kingOnFootStep();
    void throwFlower(float scale, float speedScale, const stage::Vec2& offset);
    void takeArmatureBlend(KXBox* shot) const;
    // Hp / HpMax (0 without hit points to have).
    float healthShare() const;
    // A shot of the level at a point of the world holder, or null.
    static KXBox* addShot(int boxType, const stage::Vec2& at);
    void showDamageLabel(int value);
    // The BOX_TYPE of the boss's index-th gift, or -1 for a monster.
    int bossGiftAt(int index) const;

    float attackTimer = 0;
    float skillTimer = 0;
    stage::Armature* Armature = nullptr;
    int NpcType = 0;
    int HpMax = 0;
    int Hp = 0;
    int ExpWith = 0;
    int IAttackValue = 0;
    int AttackRange = 0;
    float AttackSpeed = 0;
    float SearchRange = 0;
    bool IsBoss = false;
    int RunWay = 0;
    bool IsInBack = false;
    bool IsBackInHit = true;
    KXActor* Enemy = nullptr;
    bool IsMoveWithMap = true;
    bool IsInBigSkillMode = false;
    bool IsAutoAttack = true;
    bool IsAutoMove = true;
    bool IsInBigSkill = false;
    int BossSkillType = -1;
    bool InSuperMode = false;
    float bodyWidth = 0;
    int idleState = NPC_STATE_RUN;
    int WeakRank = 0;
    int AttackState = 0;
    int NpcState = NPC_STATE_STAND;
    bool isStreakShown = false;
    float streakTimer = 0;
};
