#pragma once
// The hero of a run. Until the hero himself is built, this stand-in carries what
// the run world reads of him (state, hit points, flags and counters, which tests
// set) and records what the run asks of him. He runs (HERO_RUN) unless told
// otherwise, so the map scrolls, and is dead from the frame after his hit points
// reach 0 (the hero to come takes a death jump first).

#include "actors/AttackState.h"
#include "actors/HeroState.h"
#include "app/CallRecord.h"
#include "stage/media/Sprite.h"

class KXActor : public stage::Sprite {
public:
    // The hero on the placeholder frame; null (logged) when the frame is missing.
    static KXActor* createActor(int type);
    static KXActor* createWithSpriteFrame(stage::SpriteFrame* frame, int type);

    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);

    // The hero's own timer, every frame: it runs after the registered per-frame
    // updates (effect layer, map, control layer), so they see his state of the
    // frame before.
    void update(float dt) override;

    // The start of a run and the relive after a death.
    void reset();
    void relive();
    void fly(float seconds, bool force);
    // Hp += delta, clamped to 0..HpMax.
    void updateHp(int delta);

    // What the jump and attack touch layer and the HUD ask of him.
    void jump(float height, bool force);
    void attack();
    void attackXX();
    void attackXXX();
    void gatherPowerStart();
    void gatherPowerStop();
    void shotBulletToSuperModeBoss(const stage::Vec2& target);
    // False while flying, dead, in a big skill, without hit points or in an attack
    // that takes the controls (jump attack, XX, XXX).
    bool isCanBeControl() const;
    // Dizzy or frozen.
    bool isInBadState() const;
    // Share of the transformation left, in percent.
    float getRemainChangeTimePercent() const;

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual bool getIsOnLand() const { return IsOnLand; }
    virtual void setIsOnLand(bool on) { IsOnLand = on; }
    virtual bool getIsOnBlock() const { return IsOnBlock; }
    virtual void setIsOnBlock(bool on) { IsOnBlock = on; }
    virtual bool getIsDizzy() const { return IsDizzy; }
    virtual void setIsDizzy(bool on) { IsDizzy = on; }
    virtual bool getIsFlying() const { return IsFlying; }
    virtual void setIsFlying(bool on) { IsFlying = on; }
    virtual bool getIsInCar() const { return IsInCar; }
    virtual void setIsInCar(bool on) { IsInCar = on; }
    virtual bool getIsInPlane() const { return IsInPlane; }
    virtual void setIsInPlane(bool on) { IsInPlane = on; }
    virtual int getGoldCount() const { return GoldCount; }
    virtual void setGoldCount(int count) { GoldCount = count; }
    virtual int getGlCount() const { return GlCount; }
    virtual void setGlCount(int count) { GlCount = count; }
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
    virtual bool getIsInBigSkill() const { return IsInBigSkill; }
    virtual void setIsInBigSkill(bool on) { IsInBigSkill = on; }
    virtual bool getIsInProtected() const { return IsInProtected; }
    virtual void setIsInProtected(bool on) { IsInProtected = on; }
    virtual int getAttackState() const { return AttackState; }
    virtual void setAttackState(int state) { AttackState = state; }
    virtual int getActorState() const { return ActorState; }
    virtual void setActorState(int state) { ActorState = state; }
    virtual bool getIsGatherPower() const { return IsGatherPower; }
    virtual void setIsGatherPower(bool on) { IsGatherPower = on; }
    virtual bool getIsSuperMan() const { return IsSuperMan; }
    virtual void setIsSuperMan(bool on) { IsSuperMan = on; }

    // Stand-in only: seconds of transformation left, read by
    // getRemainChangeTimePercent, and what the run asked of the hero.
    void setChangeTimeLeft(float seconds) { changeTimeLeft = seconds; }
    const CallRecord& calls() const { return record; }
    CallRecord& calls() { return record; }

    KXActor() = default;

private:
    void initValues();

    int Type = 0;
    bool IsOnLand = true;
    bool IsOnBlock = false;
    bool IsDizzy = false;
    bool IsFlying = false;
    bool IsInCar = false;
    bool IsInPlane = false;
    int GoldCount = 0;
    int GlCount = 0;
    int Hp = 0;
    int HpMax = 0;
    int Level = 0;
    float Power = 0;
    int Exp = 0;
    bool IsInBigSkill = false;
    bool IsInProtected = false;
    int AttackState = ATTACK_NONE;
    int ActorState = HERO_RUN;
    bool IsGatherPower = false;
    bool IsSuperMan = false;
    float changeTimeLeft = 0;
    CallRecord record;
};
