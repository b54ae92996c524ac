#include "actors/ZQPet.h"

#include "actors/PlaceholderFrame.h"
#include "world/KXControlLayer.h"
#include "world/KXGameMediator.h"

ZQPet* ZQPet::createPet(int type) {
    return createWithSpriteFrame(placeholderFrame(__FILE__, __func__), type);
}

ZQPet* ZQPet::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    return createFigureOnFrame<ZQPet>(frame, type);
}

bool ZQPet::init(stage::SpriteFrame* frame, int type) {
    if (!isPetType(type)) return false;
    Type = type;
    if (!initWithSpriteFrame(frame)) return false;
    const PetStat& stat = petStatTable[type];
    AttackValue = static_cast<int>(stat.baseAttack);
    AttackSpeed = stat.secondsBetweenAttacks;
    ArmatureScale = stat.armatureScale;
    // The pet is drawn by its armature; its own picture stays transparent.
    setOpacity(0);
    return true;
}

void ZQPet::callBackForRemoveSelf(stage::Node* pet) {
    if (KXControlLayer* control = KXGameMediator::sharedMediator()->getControlLayer())
        if (control->getPet() == this) control->setPet(nullptr);
    if (pet != nullptr) pet->removeFromParent(true);
}
