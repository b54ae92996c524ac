#pragma once
// The pet that fights beside the hero: it hovers where the control layer puts it
// and, on a timer, strikes the first enemy ahead of it by lightning, or shoots a
// wheel or an arrow that homes in on it, as its armature's attack movement says.

#include <string>

#include "app/PetStatTable.h"
#include "stage/media/Sprite.h"
#include "stage/skeletal/ArmatureAnimation.h"

class KXNpc;

namespace stage {
class Armature;
class Bone;
class SpriteFrame;
}  // namespace stage

class ZQPet : public stage::Sprite {
public:
    // What the pet is doing.
    static constexpr int kStateIdle = 0;
    static constexpr int kStateAttacking = 1;

    // The three attacks its armature's frame events ask for.
    static constexpr int kAttackThunderLight = 0;
    static constexpr int kAttackJinLunBullet = 1;
    static constexpr int kAttackArrowBullet = 2;

    // A pet of a PET_TYPE 0..2; null (logged) when the placeholder frame is missing.
    static ZQPet* createPet(int type);
    static ZQPet* createWithSpriteFrame(stage::SpriteFrame* frame, int type);

    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);
    void initChildSprite();
    // "cw1", "cw2", "cw3", or null for any other value.
    static const char* getArmatureName(int type);

    // One attack try, every AttackSpeed seconds.
    void updateAttack(float dt);
    // The first living enemy ahead of the pet on the screen, or null.
    KXNpc* attackNormalSearchEnemy();
    // As the normal search, but an enemy standing on a road comes first.
    KXNpc* attackThunderLightSearchEnemy();
    // 1 plays "ATK" with the kind's sound, 0 "PF_1"; other values only set State.
    void updateState(int state);
    void playAnimateByName(const char* name);
    void attack(int kind);
    void attackThunderLight();
    void attackJinLunBullet();
    void attackArrowBullet();
    // Removes the pet with cleanup and clears the control layer's pet.
    void callBackForRemoveSelf(stage::Node* pet);

    // The pet never moves by itself.
    void update(float dt) override;

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual float getGravity() const { return Gravity; }
    virtual void setGravity(float gravity) { Gravity = gravity; }
    virtual bool getIsIgnoreGravity() const { return IsIgnoreGravity; }
    virtual void setIsIgnoreGravity(bool on) { IsIgnoreGravity = on; }
    virtual float getSpeed() const { return Speed; }
    virtual void setSpeed(float speed) { Speed = speed; }
    virtual int getAttackValue() const { return AttackValue; }
    virtual void setAttackValue(int value) { AttackValue = value; }
    virtual float getAttackSpeed() const { return AttackSpeed; }
    virtual void setAttackSpeed(float seconds) { AttackSpeed = seconds; }
    virtual float getArmatureScale() const { return ArmatureScale; }
    virtual void setArmatureScale(float scale) { ArmatureScale = scale; }
    virtual stage::Node* getAim() const { return Aim; }
    virtual void setAim(stage::Node* aim) { Aim = aim; }
    virtual int getState() const { return State; }
    virtual void setState(int state) { State = state; }
    virtual stage::Armature* getArmature() const { return Armature; }
    virtual void setArmature(stage::Armature* armature) { Armature = armature; }
    virtual bool getIsCanAttack() const { return IsCanAttack; }
    virtual void setIsCanAttack(bool on) { IsCanAttack = on; }

    virtual void animationEvent(stage::Armature* armature, stage::MovementEventType movementType,
                                const std::string& movementId);
    virtual void onFrameEvent(stage::Bone* bone, const std::string& eventName, int originFrameIndex,
                              int currentFrameIndex);

    ZQPet() = default;

private:
    // The first living enemy ahead of the pet on the screen; with onLandFirst, the
    // first one standing on a road if there is one. Null when none is.
    KXNpc* firstAhead(bool onLandFirst);
    // A shot of the level that leaves from what the bone displays and homes in on the target.
    void shootFromBone(const char* boneName, int boxType, KXNpc* target);

    int Type = PET_TYPE_NONE;
    float Gravity = 0;
    bool IsIgnoreGravity = false;
    float Speed = 0;
    int AttackValue = 0;
    float AttackSpeed = 0;
    float ArmatureScale = 0;
    stage::Node* Aim = nullptr;  // not owned; nothing of the pet reads it
    int State = kStateIdle;
    stage::Armature* Armature = nullptr;  // a child of the pet
    bool IsCanAttack = true;
};
