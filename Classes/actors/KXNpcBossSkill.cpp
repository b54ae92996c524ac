// The boss skills: the scripted moves, hazards and strikes of eight boss
// families, the dashing boss's motion streak, and the fight tick's lunge and bombs.
// (Stub definitions; the boss skills are built on their own branch.)

#include "actors/KXNpc.h"

void KXNpc::boss1SkillStart() {}
void KXNpc::boss2SkillStart() {}
void KXNpc::boss3SkillStart() {}
void KXNpc::boss4SkillStart() {}
void KXNpc::boss5SkillStart() {}
void KXNpc::boss6SkillStart() {}
void KXNpc::boss8SkillStart() {}
void KXNpc::boss9SkillStart() {}
void KXNpc::boss1SkillRun() {}
void KXNpc::boss1SkillRunCallBack() {}
void KXNpc::boss1SkillJump() {}
void KXNpc::boss2JudgeNext() {}
void KXNpc::boss2ShowBlink() {}
void KXNpc::boss2ShowHit() {}
void KXNpc::boss2ShowHitCallBack() {}
void KXNpc::boss3ShowSignThreeTimes() {}
void KXNpc::boss3ShowSignOnRoad() {}
void KXNpc::boss4ShowIceThreeTimes() {}
void KXNpc::boss4ShowGatherCo2() {}
void KXNpc::boss4ShowIce() {}
void KXNpc::boss5ShowRollOn() {}
void KXNpc::boss5RollOnHit() {}
void KXNpc::boss5ShowFireOn() {}
void KXNpc::boss5ShowRollOnCallBack() {}
void KXNpc::boss6ShowHammerOnRoad() {}
void KXNpc::boss6ShowOnTheRight() {}
void KXNpc::boss8ShowSignThreeTimes() {}
void KXNpc::boss8ShowSignOnRoad() {}
void KXNpc::boss9ShowIceThreeTimes() {}
void KXNpc::boss9ShowGatherCo2() {}
void KXNpc::boss1SkillHitOnTheRoad() {}
void KXNpc::boss2ShowSignLight() {}
void KXNpc::boss3ShowBigBall() {}
void KXNpc::boss4ShowGatherCo2CallBack() {}
void KXNpc::boss6ShowFlyToLeft() {}
void KXNpc::boss9ShowGatherCo2CallBack() {}

void KXNpc::bossSkillEnd() {
    IsInBigSkill = false;
    BossSkillType = -1;
    skillTimer = 0;
}

void KXNpc::initStreak() {
    streakTimer = 0;
    isStreakShown = false;
}
void KXNpc::showStreak() {
    isStreakShown = true;
}
void KXNpc::hideStreak() {
    isStreakShown = false;
}
void KXNpc::updateForStreak(float) {}

void KXNpc::goOn(float, float) {}
void KXNpc::showGravityBomb(int) {}
KXBox* KXNpc::showGravityCollideBomb(int, float, float) {
    return nullptr;
}
void KXNpc::showRotateBomb(int) {}
