#pragma once
// The pet that fights beside the hero. Until the pet is built, this stand-in is
// its body on the placeholder frame with the values of its kind; it hovers where
// it is placed and does not attack.

#include "app/PetStatTable.h"
#include "stage/media/Sprite.h"

class ZQPet : public stage::Sprite {
public:
    // A pet of a PET_TYPE 0..2; null (logged) when the placeholder frame is missing.
    static ZQPet* createPet(int type);
    static ZQPet* createWithSpriteFrame(stage::SpriteFrame* frame, int type);

    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);

    // Removes the pet with cleanup and clears the control layer's pet.
    void callBackForRemoveSelf(stage::Node* pet);

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual int getAttackValue() const { return AttackValue; }
    virtual void setAttackValue(int value) { AttackValue = value; }
    virtual float getAttackSpeed() const { return AttackSpeed; }
    virtual void setAttackSpeed(float seconds) { AttackSpeed = seconds; }
    virtual float getArmatureScale() const { return ArmatureScale; }
    virtual void setArmatureScale(float scale) { ArmatureScale = scale; }
    virtual bool getIsCanAttack() const { return IsCanAttack; }
    virtual void setIsCanAttack(bool on) { IsCanAttack = on; }

    ZQPet() = default;

private:
    int Type = PET_TYPE_NONE;
    int AttackValue = 0;
    float AttackSpeed = 0;
    float ArmatureScale = 0;
    bool IsCanAttack = true;
};
