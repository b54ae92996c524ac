// The hero's state gate, the ends of his movements, the combo window, whether
// input may act him, and the warning over his head.

#include "actors/KXActorFixture.h"
#include "stage/core/Layer.h"

namespace herotest {
namespace {

// Puts the hero into a state by hand, then requests a change or lets a movement play out, and
// checks the state, movement or flags he ends with. Two calls drive the cases: setActorState
// writes the state past the gate, while updateState goes through the gate and also starts the
// movement of the new state. Table cases share one hero across their rows, so a row first writes
// the values it depends on. He starts weightless, and the case that needs a landing turns gravity
// back on.
class KXActorStateTest : public KXActorFixture {
protected:
    void SetUp() override {
        KXActorFixture::SetUp();
        startQuietRun();
        // In the air and weightless: no landing changes the state behind the test's back.
        hero()->setIsIgnoreGravity(true);
    }

    // Steps until the movement playing now has completed (or was followed by
    // another), at most `limit` frames.
    void playToEnd(int limit = 200) {
        stage::ArmatureAnimation* animation = hero()->getArmature()->getAnimation();
        // The end of one movement can start the next at once, as in the axe chain, so isComplete
        // alone could miss it. The name is copied before any frame runs, and the loop also stops
        // when the playing name differs from it. Reaching `limit` stops the loop without a
        // failure, so the caller has to check the outcome.
        const std::string playing = animation->getCurrentMovementID();
        for (int i = 0; i < limit && !animation->isComplete() && animation->getCurrentMovementID() == playing;
             ++i)
            frames(1);
    }
};

struct Gate {
    int current;
    int requested;
    bool force;
    bool accepted;
};

TEST_F(KXActorStateTest, TheGateRefusesRepeatsInterruptionsAndUnforcedChangesOfAFlight) {
    // A repeat of run or stand is refused even when forced, while a repeated jump passes with
    // force. Attack and be-hit refuse run and stand with or without force, yet be-hit lets an
    // unforced jump through. A flight gives way to stand when forced and to a jump without force.
    // The dead, dizzy and frozen rows are all forced and all refused.
    const Gate gates[] = {
        {HERO_RUN, HERO_RUN, true, false},        {HERO_STAND, HERO_STAND, true, false},
        {HERO_JUMP, HERO_JUMP, false, false},     {HERO_ATTACK, HERO_RUN, true, false},
        {HERO_ATTACK, HERO_STAND, true, false},   {HERO_BE_HIT, HERO_RUN, true, false},
        {HERO_BE_HIT, HERO_STAND, true, false},   {HERO_FLY, HERO_STAND, false, false},
        {HERO_FLY, HERO_RUN, false, false},       {HERO_JUMP, HERO_JUMP, true, true},
        {HERO_FLY, HERO_STAND, true, true},       {HERO_FLY, HERO_JUMP, false, true},
        {HERO_BE_HIT, HERO_JUMP, false, true},    {HERO_RUN, HERO_STAND, false, true},
        {HERO_ATTACK_END, HERO_RUN, false, true}, {HERO_DEAD, HERO_JUMP, true, false},
        {HERO_DEAD, HERO_RUN, true, false},       {HERO_DIZZY, HERO_STAND, true, false},
        {HERO_DIZZY, HERO_FLY, true, false},      {HERO_FROZEN, HERO_JUMP, true, false},
        {HERO_FROZEN, HERO_BE_HIT, true, false},
    };
    for (const Gate& g : gates) {
        SCOPED_TRACE(::testing::Message()
                     << g.current << " -> " << g.requested << (g.force ? " forced" : ""));
        // Written directly because the previous row may have left him dead or dizzy, and a request
        // through updateState could then be refused, so the next row would test the wrong start.
        hero()->setActorState(g.current);
        hero()->updateState(g.requested, g.force);
        EXPECT_EQ(hero()->getActorState(), g.accepted ? g.requested : g.current);
    }
}

TEST_F(KXActorStateTest, EachStatePlaysItsMovementAndJumpingAgainRestartsIt) {
    struct Entry {
        int state;
        const char* movement;
    };
    for (const Entry& e : {Entry{HERO_STAND, "stand"}, Entry{HERO_RUN, "run"}, Entry{HERO_BE_HIT, "be_hit"},
                           Entry{HERO_FLY, "fly"}, Entry{HERO_JUMP, "jump_2"}, Entry{HERO_DIZZY, "dizzy"}}) {
        SCOPED_TRACE(e.movement);
        // A start state that none of the rows requests: starting from stand or run would turn that
        // row into a repeat, which the gate refuses even when forced.
        hero()->setActorState(HERO_ATTACK_END);
        hero()->updateState(e.state, true);
        EXPECT_EQ(movement(), e.movement);
    }
    // A forced jump while jumping plays the jump from its start again.
    hero()->setActorState(HERO_ATTACK_END);
    hero()->updateState(HERO_JUMP, true);
    frames(5);
    const int frameIndex = hero()->getArmature()->getAnimation()->getCurrentFrameIndex();
    // The later check needs an index above 0, since a restarted jump could not fall below 0 and
    // the comparison would fail for the wrong reason.
    ASSERT_GT(frameIndex, 0);
    hero()->updateState(HERO_JUMP, true);
    EXPECT_LT(hero()->getArmature()->getAnimation()->getCurrentFrameIndex(), frameIndex);

    // Frozen holds the pose; the next accepted change plays again.
    hero()->updateState(HERO_FROZEN, true);
    // Read after the freeze, so the comparison covers just the five frozen frames and not the
    // change itself.
    const int frozenAt = hero()->getArmature()->getAnimation()->getCurrentFrameIndex();
    frames(5);
    EXPECT_FALSE(hero()->getArmature()->getAnimation()->isPlaying());
    EXPECT_EQ(hero()->getArmature()->getAnimation()->getCurrentFrameIndex(), frozenAt);
    // Frozen refuses even forced requests, so the state is overwritten by hand first. The unforced
    // run that follows is then an ordinary accepted change from stand, and it has to set the
    // animation going again.
    hero()->setActorState(HERO_STAND);
    hero()->updateState(HERO_RUN, false);
    EXPECT_TRUE(hero()->getArmature()->getAnimation()->isPlaying());
    EXPECT_EQ(movement(), "run");
}

TEST_F(KXActorStateTest, FinishedMovementsChooseTheFollowingState) {
    struct End {
        const char* movement;
        int during;
        int after;
    };
    for (const End& e :
         {End{"be_hit", HERO_BE_HIT, HERO_STAND}, End{"ATTACK_1", HERO_ATTACK, HERO_RUN},
          End{"ATTACK_4", HERO_ATTACK, HERO_RUN}, End{"attack_X_X", HERO_ATTACK, HERO_RUN},
          End{"jump_attack_1", HERO_ATTACK, HERO_RUN}, End{"attack_X_2", HERO_ATTACK, HERO_RUN},
          End{"jump_1", HERO_JUMP, HERO_ATTACK_END}, End{"jump_2", HERO_JUMP, HERO_ATTACK_END}}) {
        SCOPED_TRACE(e.movement);
        hero()->setActorState(e.during);
        hero()->playAnimateByName(e.movement);
        frames(1);
        // One frame in, the state is still the one written by hand, which shows that the later
        // change comes from the end of the movement and not from its start.
        EXPECT_EQ(hero()->getActorState(), e.during);
        playToEnd();
        EXPECT_EQ(hero()->getActorState(), e.after);
    }
    // Left at the end of a jump, the next landing runs again.
    KXBox* floor = addFloor(stage::Vec2(250, 100));
    // The last row, "jump_2", left him in HERO_ATTACK_END. His feet go 1 below the floor's top so
    // that he overlaps it, and with gravity on and a downward speed of -10 the next frame counts
    // as a landing.
    putFeetAt(250, floor->boundingBox().getMaxY() - 1);
    hero()->setIsIgnoreGravity(false);
    hero()->setSpeed(-10);
    frames(1);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
}

TEST_F(KXActorStateTest, TheEndOfTheTransformationCutSceneGivesTheRunBack) {
    stage::Node* overlay = map()->getChildByTag(100);
    ASSERT_NE(overlay, nullptr);
    overlay->setOpacity(170);
    map()->pause();
    hero()->setIsInBigSkill(true);
    // The end of the movement has to clear this speed: if it stayed, the value checked below would
    // be 55 minus one step of gravity.
    hero()->setSpeed(55);
    hero()->setActorState(HERO_ATTACK);
    hero()->playAnimateByName("bs_ac");
    playToEnd();
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    EXPECT_FALSE(hero()->getIsInBigSkill());
    EXPECT_FALSE(hero()->getIsIgnoreGravity());
    // Speed 0 at the end of the movement, then one step of gravity in the same frame.
    EXPECT_FLOAT_EQ(hero()->getSpeed(), -KXActor::kGravity * kFrame);
    // Gravity came back with the end of the cut scene; it goes off again so that he does not fall
    // while the overlay fades from 170 to 0.
    hero()->setIsIgnoreGravity(true);
    runUntil(sinceStart + 0.35);
    EXPECT_EQ(overlay->getOpacity(), 0);
}

TEST_F(KXActorStateTest, TheAxeChainStepsThroughItsThreeMovementsWithoutLeavingTheAttack) {
    hero()->setActorState(HERO_ATTACK);
    hero()->playAnimateByName("attak_Z_1b");
    // Each wait ends because the movement's name changes, not because the chain is over. The
    // hand-over to the second movement puts him at x 400, the one to the third at 250, and the
    // state stays HERO_ATTACK throughout.
    playToEnd();
    EXPECT_EQ(movement(), "attak_Z_2b");
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 400);
    EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
    playToEnd();
    EXPECT_EQ(movement(), "attak_Z_3b");
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 250);
    EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
}

TEST_F(KXActorStateTest, TheComboClosesInTheFirstFrameItsTimerPassesOneSecond) {
    hero()->setAttackState(ATTACK_2);
    hero()->setActorState(HERO_RUN);
    hero()->updateState(HERO_ATTACK, true);
    // Written again after the attack step, so the check starts from a known value whatever
    // updateState did to the combo.
    hero()->setAttackState(ATTACK_2);
    // The frames the hero's timer needs to pass one second, summed as he sums them.
    int needed = 0;
    // Summing floats the same way reproduces the rounding, which 1 / kFrame might miss by a frame.
    // With a step of 0.25 the loop would count 4, as 0, 0.25, 0.5 and 0.75 are below 1. After
    // needed - 1 frames the sum is still under one second, and the next frame reaches it.
    for (float t = 0; t < 1.0f; t += kFrame)
        ++needed;
    frames(needed - 1);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_2);
    frames(1);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_NONE);
    // Closed, it stays closed: the timer stands until the next attack step.
    hero()->setAttackState(ATTACK_3);
    frames(10);
    EXPECT_EQ(hero()->getAttackState(), ATTACK_3);
}

struct Control {
    int state;
    int attack;
    bool bigSkill;
    int hp;
    bool controllable;
};

TEST_F(KXActorStateTest, InputActsTheHeroExceptInFlightDeathSkillsAndTheProtectedAttacks) {
    // The attack step matters just while he is attacking: ATTACK_XX blocks input in HERO_ATTACK
    // but not in HERO_RUN. Zero hit points or a big skill block it even in a plain run. Dizzy
    // counts as a bad state and still leaves him controllable here.
    for (const Control& c :
         {Control{HERO_RUN, ATTACK_NONE, false, 10, true}, Control{HERO_JUMP, ATTACK_NONE, false, 10, true},
          Control{HERO_ATTACK, ATTACK_1, false, 10, true}, Control{HERO_ATTACK, ATTACK_4, false, 10, true},
          Control{HERO_DIZZY, ATTACK_NONE, false, 10, true}, Control{HERO_FLY, ATTACK_NONE, false, 10, false},
          Control{HERO_DEAD, ATTACK_NONE, false, 10, false}, Control{HERO_RUN, ATTACK_NONE, true, 10, false},
          Control{HERO_RUN, ATTACK_NONE, false, 0, false},
          Control{HERO_ATTACK, ATTACK_JUMP, false, 10, false},
          Control{HERO_ATTACK, ATTACK_XX, false, 10, false},
          Control{HERO_ATTACK, ATTACK_XXX_1, false, 10, false},
          Control{HERO_ATTACK, ATTACK_XXX_2, false, 10, false},
          Control{HERO_RUN, ATTACK_XX, false, 10, true}}) {
        SCOPED_TRACE(::testing::Message() << c.state << "/" << c.attack);
        hero()->setActorState(c.state);
        hero()->setAttackState(c.attack);
        hero()->setIsInBigSkill(c.bigSkill);
        // All four inputs are written in each row. Without this, the 0 hit points of one row would
        // carry over and block the rows after it.
        hero()->setHp(c.hp);
        EXPECT_EQ(hero()->isCanBeControl(), c.controllable);
        EXPECT_EQ(hero()->isInBadState(), c.state == HERO_DIZZY);
    }
}

TEST_F(KXActorStateTest, TheHeadTipHasOneIndex) {
    EXPECT_FALSE(hero()->isTipsShow(0));
    // Index 1 is accepted by the calls but has no effect: showing it puts up no tip, and hiding it
    // leaves the tip of index 0 in place.
    hero()->showTipsOnHead(1);
    EXPECT_FALSE(hero()->isTipsShow(0));
    hero()->showTipsOnHead(0);
    EXPECT_TRUE(hero()->isTipsShow(0));
    EXPECT_FALSE(hero()->isTipsShow(1));
    hero()->hideTipsOnHead(1);
    EXPECT_TRUE(hero()->isTipsShow(0));
    hero()->hideAllTips();
    EXPECT_FALSE(hero()->isTipsShow(0));
}

}  // namespace
}  // namespace herotest
