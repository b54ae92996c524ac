// What a road object does when it ends or is touched, and the idle behaviour of
// the kinds that animate by themselves (the boss hazards strike after a delay).

#include "world/KXBox.h"

void KXBox::showBombEffect(const stage::Vec2& /*at*/) {
    remove();
}

void KXBox::showCollideEffect() {}

void KXBox::showLandEffect(const stage::Vec2& /*at*/) {}

void KXBox::showSelfEffect(float /*delay*/) {}

void KXBox::showSelfEffectCallBack() {}

void KXBox::showLightAttack() {}

void KXBox::boxHarmmerNumberCallBack() {}

void KXBox::boxHarmmerBomb() {}

void KXBox::showBeHitEffect() {}
