// How the hero takes damage and recovers: hits and their protection, the shield,
// dizziness and freezing, boss contact, death, the start of a run and the relive.

#include <algorithm>
#include <functional>

#include "actors/KXActorFixture.h"
#include "actors/SkillId.h"
#include "app/KXGameSound.h"
#include "hud/StandInPlay.h"
#include "stage/media/LabelBMFont.h"
#include "world/KXControlLayer.h"
#include "world/KXEffectLayer.h"

namespace herotest {
namespace {

// Drives the hero through hits, bad states, death and relive on a stopped level, where nothing but
// the laid objects can touch him. Each test sets him up through setters, then calls a damage
// method directly or steps frames, and reads back hit points, state and movement. SetUp must empty
// the level before it lays the floor, because quietWorld() removes the boxes in the map's list.
// Times are absolute: a test notes sinceStart and runs until an offset from it, so extra frames
// stepped between checks do not shift the deadlines.
class KXActorDamageTest : public KXActorFixture {
protected:
    void SetUp() override {
        KXActorFixture::SetUp();
        startQuietRun();
        standOnFloor();
    }

    // The first floating label under the effect layer showing `text`.
    static const stage::LabelBMFont* labelShowing(const std::string& text) {
        // A lambda cannot name itself, so the recursive search goes through a std::function
        // captured by reference. It walks depth first: a child is tested before its own subtree,
        // and the first match in child order is returned.
        std::function<const stage::LabelBMFont*(const stage::Node*)> find = [&](const stage::Node* node) {
            for (const stage::Node* child : node->getChildren()) {
                auto* label = dynamic_cast<const stage::LabelBMFont*>(child);
                if (label != nullptr && label->getString() == text) return label;
                if (const stage::LabelBMFont* below = find(child)) return below;
            }
            return static_cast<const stage::LabelBMFont*>(nullptr);
        };
        return find(registry()->getEffectLayer());
    }

    // Sets the pair of values that protection reads together: ATTACK_XX protects in HERO_ATTACK,
    // but the same attack value left over in HERO_RUN does not.
    static void attacking(int state, int attack) {
        hero()->setActorState(state);
        hero()->setAttackState(attack);
    }

    // Counts the plays of a file since the test began, not since the last call. It steps one frame
    // before reading the count, so a call also moves the clock on by 1/70 s.
    int sounds(const char* file) {
        KXGameSound::sharedEngine();
        frames(1);
        return effectPlays(file);
    }
};

TEST_F(KXActorDamageTest, AHitCostsItsDamageAndProtectsTheHeroForOneSecond) {
    // The scripted unit 0.37 becomes the digit 3, so a hit of 50 is labelled -53, while the hit
    // points lose exactly 50: 300 to 250.
    script({0.37});
    hero()->beHit(-50, nullptr);
    EXPECT_EQ(hero()->getHp(), 250);
    EXPECT_EQ(hero()->getActorState(), HERO_BE_HIT);
    EXPECT_EQ(movement(), "be_hit");
    // The label shows the damage plus a random digit.
    EXPECT_NE(labelShowing("-53"), nullptr);
    EXPECT_TRUE(hero()->getIsInProtected());
    frames(1);
    EXPECT_EQ(hero()->getArmature()->getOpacity(), 150);

    // Half a second into the protection a second hit must be ignored. The next wait adds 0.6 s,
    // which with the frame above makes about 1.11 s, past the one second, and the third hit counts
    // again: 250 to 200.
    runUntil(sinceStart + 0.5);
    hero()->beHit(-50, nullptr);
    EXPECT_EQ(hero()->getHp(), 250);
    runUntil(sinceStart + 0.6);
    EXPECT_FALSE(hero()->getIsInProtected());
    EXPECT_EQ(hero()->getArmature()->getOpacity(), 255);
    hero()->beHit(-50, nullptr);
    EXPECT_EQ(hero()->getHp(), 200);
}

// No frame runs between the two hits, so the second one shows that the first spent the shield
// without starting protection: 300 stays 300, then falls to 250.
TEST_F(KXActorDamageTest, AShieldTakesOneHitAndStartsNoProtection) {
    hero()->showDefense();
    EXPECT_TRUE(hero()->getIsWithDefense());
    hero()->beHit(-50, nullptr);
    EXPECT_EQ(hero()->getHp(), 300);
    EXPECT_FALSE(hero()->getIsWithDefense());
    EXPECT_FALSE(hero()->getIsInProtected());
    hero()->beHit(-50, nullptr);
    EXPECT_EQ(hero()->getHp(), 250);
}

TEST_F(KXActorDamageTest, HitPointsStayBetweenZeroAndTheMaximum) {
    struct Change {
        int start;
        int delta;
        int after;
    };
    // The rows cover both overshoots, a plain gain, a gain cut at the maximum (299 + 5 gives 300)
    // and a loss that lands exactly on zero. No frame is stepped, so the zero rows do not start
    // the death that an update would.
    for (const Change& c : {Change{100, 99999, 300}, Change{100, -99999, 0}, Change{100, 130, 230},
                            Change{299, 5, 300}, Change{3, -3, 0}}) {
        hero()->setHp(c.start);
        hero()->updateHp(c.delta);
        EXPECT_EQ(hero()->getHp(), c.after) << c.start << " + " << c.delta;
    }
}

TEST_F(KXActorDamageTest, TheHeroIsProtectedInFlightRidesGiantSkillsAndTheAttacksThatTakeTheControls) {
    struct Protection {
        std::function<void()> set;
        bool protectedHero;
    };
    // The first row is the unprotected base. The others change one thing each, so a failing index
    // names the flag or attack responsible.
    const Protection cases[] = {
        {[] {}, false},
        {[] { hero()->setIsFlying(true); }, true},
        {[] { hero()->setIsHuge(true); }, true},
        {[] { hero()->setIsInCar(true); }, true},
        {[] { hero()->setIsInPlane(true); }, true},
        {[] { hero()->setIsInBigSkill(true); }, true},
        {[] { hero()->setIsInProtected(true); }, true},
        {[] { attacking(HERO_ATTACK, ATTACK_1); }, false},
        {[] { attacking(HERO_ATTACK, ATTACK_JUMP); }, true},
        {[] { attacking(HERO_ATTACK, ATTACK_XX); }, true},
        {[] { attacking(HERO_ATTACK, ATTACK_XXX_1); }, true},
        {[] { attacking(HERO_ATTACK, ATTACK_XXX_2); }, true},
        {[] { attacking(HERO_RUN, ATTACK_XX); }, false},
    };
    int index = 0;
    for (const Protection& c : cases) {
        SCOPED_TRACE(index++);
        // Flags set by earlier rows stay on the hero, and a hit that lands starts protection
        // itself. Everything is therefore cleared before each row, or a later unprotected case
        // would read as protected.
        for (auto flag : {&KXActor::setIsFlying, &KXActor::setIsHuge, &KXActor::setIsInCar,
                          &KXActor::setIsInPlane, &KXActor::setIsInBigSkill, &KXActor::setIsInProtected})
            (hero()->*flag)(false);
        hero()->setActorState(HERO_RUN);
        hero()->setAttackState(ATTACK_NONE);
        hero()->setHp(300);
        c.set();
        EXPECT_EQ(hero()->getIsProtected(), c.protectedHero);
        // The getter and a real hit must agree: 300 is kept when protected and 290 is left when
        // not.
        hero()->beHit(-10, nullptr);
        EXPECT_EQ(hero()->getHp(), c.protectedHero ? 300 : 290);
    }
}

TEST_F(KXActorDamageTest, ABeatenBossesProtectionEndsAtTheHerosNextUpdate) {
    // The flag is raised alone, with no protection time behind it as beHit() or protectTime()
    // would give. One update is enough to drop it.
    hero()->setIsInProtected(true);
    EXPECT_TRUE(hero()->getIsProtected());
    frames(1);
    EXPECT_FALSE(hero()->getIsInProtected());
}

TEST_F(KXActorDamageTest, DizzinessAndFreezingLastOneAndAHalfSecondsAndEndStanding) {
    // Holding the starter as a member pointer lets both bad states run through the same steps and
    // time limits.
    struct Bad {
        void (KXActor::*start)();
        int state;
    };
    // In the air: no landing asks for another state behind the test's back.
    quietWorld();
    // quietWorld() has just removed the floor laid in SetUp, so he would fall; with gravity off he
    // hangs where he is while the time runs.
    hero()->setIsOnLand(false);
    hero()->setIsIgnoreGravity(true);
    for (const Bad& b : {Bad{&KXActor::dizzy, HERO_DIZZY}, Bad{&KXActor::freeze, HERO_FROZEN}}) {
        SCOPED_TRACE(b.state);
        hero()->setActorState(HERO_RUN);
        (hero()->*b.start)();
        EXPECT_EQ(hero()->getActorState(), b.state);
        EXPECT_TRUE(hero()->isInBadState());
        EXPECT_FALSE(hero()->isCanBeControl() && !hero()->isInBadState());
        const double start = sinceStart;
        // 1.48 s and 1.52 s bracket the end at 1.5 s. The margin of 0.02 s is a little more than
        // one frame of 1/70 s, so frame rounding cannot tip either check.
        runUntil(start + 1.48);
        EXPECT_EQ(hero()->getActorState(), b.state);
        runUntil(start + 1.52);
        EXPECT_EQ(hero()->getActorState(), HERO_STAND);
        EXPECT_FALSE(hero()->getIsDizzy());
        // A transformed hero is neither dizzy nor frozen.
        hero()->setIsSuperMan(true);
        hero()->setActorState(HERO_RUN);
        (hero()->*b.start)();
        EXPECT_EQ(hero()->getActorState(), HERO_RUN);
        hero()->setIsSuperMan(false);
    }
    // Protection keeps dizziness away, not the ice.
    hero()->protectTime(5);
    hero()->dizzy();
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    hero()->freeze();
    EXPECT_EQ(hero()->getActorState(), HERO_FROZEN);
    // Ends the freezing at once, without waiting for its 1.5 s.
    hero()->cancleBadEffect();
    EXPECT_EQ(hero()->getActorState(), HERO_STAND);
}

TEST_F(KXActorDamageTest, ALightSignHurtsThenDizzies) {
    KXBox* sign = addBox(BOX_LIGHT_SIGN, stage::Vec2(600, 300));
    // The box passed as the source of the hit chooses its effect: the same call with a null source
    // ends in HERO_BE_HIT, while the light sign leaves him in HERO_DIZZY after the 40 points are
    // taken.
    hero()->beHit(-40, sign);
    EXPECT_EQ(hero()->getHp(), 260);
    EXPECT_EQ(hero()->getActorState(), HERO_DIZZY);
    EXPECT_EQ(sounds("sound/board_clash.ogg"), 1);
}

TEST_F(KXActorDamageTest, AGreenLightWhoseBossLeftPlayBlinksNobody) {
    KXBox* light = addBox(BOX_GREEN_LIGHT, stage::Vec2(600, 300));
    KXNpc* boss = addEnemy(3, stage::Vec2(700, 200));
    // The light's aim node stands for its owner. While it is set, a hit from the light shows tip
    // 0.
    light->setAimNode(boss);
    hero()->beHit(-10, light);
    EXPECT_TRUE(hero()->isTipsShow(0));
    // The map clears the owner when the boss leaves play; the flash then skips
    // it and shows no tip, which nobody would hide.
    hero()->hideAllTips();
    // The first hit started protection, which would swallow the second one and leave 290 instead
    // of 280.
    hero()->setIsInProtected(false);
    // The link is cut before the boss is taken from the list and from his parent, so that the
    // light does not hold a pointer to an enemy that has gone.
    light->setAimNode(nullptr);
    map()->getNpcArray()->remove(boss);
    boss->removeFromParent(true);
    hero()->beHit(-10, light);
    EXPECT_FALSE(hero()->isTipsShow(0));
    EXPECT_EQ(hero()->getHp(), 280);
}

TEST_F(KXActorDamageTest, AnEnemyOfKindElevenFlashesTheArmatureGreen) {
    for (int npcType : {11, 2}) {
        SCOPED_TRACE(npcType);
        // Kind 11 runs first and its tagged flash may still be playing. Without stopping it, kind
        // 2 would seem to flash too.
        hero()->getArmature()->stopAllActions();
        hero()->setIsInProtected(false);
        KXNpc* enemy = addEnemy(npcType, stage::Vec2(600, 200));
        hero()->beHit(-10, enemy);
        EXPECT_EQ(hero()->getArmature()->getActionByTag(KXActor::kArmatureFlashActionTag) != nullptr,
                  npcType == 11);
    }
}

TEST_F(KXActorDamageTest, BossesElevenAndThirteenHurtOnContactInTheirBigSkill) {
    struct Contact {
        int npcType;
        bool inSkill;
        bool hurts;
    };
    // Both conditions are needed: kind 11 outside its big skill does nothing, and neither does
    // kind 5 inside one.
    for (const Contact& c : {Contact{11, true, true}, Contact{13, true, true}, Contact{11, false, false},
                             Contact{5, true, false}}) {
        SCOPED_TRACE(c.npcType);
        // A contact that hurt in the round before left him protected, which would hide the damage
        // of this one.
        hero()->setIsInProtected(false);
        hero()->setHp(300);
        KXNpc* boss = addEnemy(c.npcType, stage::Vec2(600, 200));
        boss->setIsInBigSkill(c.inSkill);
        EXPECT_EQ(hero()->collideBossEffect(boss), c.hurts);
        // The expected loss is read from the boss himself. It is floored at zero because hit
        // points stop there even when the attack is worth more than 300.
        EXPECT_EQ(hero()->getHp(), c.hurts ? std::max(0, 300 - boss->getAttackValue(0)) : 300);
    }
}

TEST_F(KXActorDamageTest, AtZeroHitPointsTheHeroJumpsOutAndIsDeadOneSecondLater) {
    // Setting zero hit points does not kill by itself. The next update notices it and starts the
    // death, so the start time is taken after that frame.
    hero()->setHp(0);
    frames(1);
    const double start = sinceStart;
    EXPECT_NE(hero()->getActionByTag(KXActor::kDeathActionTag), nullptr);
    EXPECT_EQ(movement(), "death");
    EXPECT_TRUE(hero()->getIsInProtected());
    EXPECT_EQ(sounds("sound/voice-0-die.ogg"), 1);
    // A second death during the jump changes nothing.
    const stage::Vec2 during = hero()->getPosition();
    // The guard against a second death is checked by the unchanged position here and by the death
    // voice still counted once at the end.
    hero()->death();
    EXPECT_EQ(hero()->getPosition(), during);
    // Brackets the one second jump: still not HERO_DEAD at 0.98 s, HERO_DEAD at 1.02 s.
    runUntil(start + 0.98);
    EXPECT_NE(hero()->getActorState(), HERO_DEAD);
    runUntil(start + 1.02);
    EXPECT_EQ(hero()->getActorState(), HERO_DEAD);
    EXPECT_FLOAT_EQ(hero()->getRotation(), -180);
    // Dead, his update no longer runs.
    const stage::Vec2 dead = hero()->getPosition();
    frames(10);
    EXPECT_EQ(hero()->getPosition(), dead);
    EXPECT_EQ(sounds("sound/voice-0-die.ogg"), 1);
}

TEST_F(KXActorDamageTest, DeathReleasesTheObjectsFlyingAtTheHero) {
    KXBox* coin = addBox(BOX_COIN, stage::Vec2(600, 300));
    coin->setAimNode(hero());
    KXBox* other = addBox(BOX_COIN, stage::Vec2(600, 350));
    // The map serves as some other target: death must clear the aim nodes that point at the hero
    // and leave the rest alone.
    other->setAimNode(map());
    hero()->death();
    EXPECT_EQ(coin->getAimNode(), nullptr);
    EXPECT_EQ(other->getAimNode(), map());
}

TEST_F(KXActorDamageTest, AReliveGivesTheFormsFullHitPointsAndEndsRidesGiantAndShield) {
    // Answers the relive offer with yes, so the run goes on without any input.
    StandInPlay::get().takeRelive = [] { return true; };
    // The second round goes on with the hero relived in the first, now transformed, so the maximum
    // to restore is 400 instead of 300.
    for (bool transformed : {false, true}) {
        SCOPED_TRACE(transformed);
        if (transformed) {
            ASSERT_TRUE(hero()->changeSuperMan());
        }
        hero()->showDefense();
        hero()->setIsHuge(true);
        hero()->setCurrentBigSkill(SKILL_STAR_HAND);
        hero()->setHp(0);
        frames(1);
        runUntil(sinceStart + 1.05);
        ASSERT_EQ(hero()->getActorState(), HERO_DEAD);
        // Takes the map's extra speed back to zero, so the 700 found below can be credited to the
        // relive.
        map()->extraSpeedCallBack();
        const std::size_t boxes = map()->getBoxArray()->count();
        // The relive offer is taken when its 3 s are over.
        for (int i = 0; i < 5 * 70 && hero()->getActorState() == HERO_DEAD; ++i)
            frames(1);
        ASSERT_EQ(hero()->getActorState(), HERO_FLY);
        EXPECT_TRUE(hero()->getIsFlying());

        EXPECT_EQ(hero()->getHp(), transformed ? 400 : 300);
        EXPECT_EQ(hero()->getHpMax(), transformed ? 400 : 300);
        EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_NONE);
        EXPECT_FALSE(hero()->getIsWithDefense());
        EXPECT_FALSE(hero()->getIsInCar());
        EXPECT_FALSE(hero()->getIsInPlane());
        EXPECT_FALSE(hero()->getIsHuge());
        EXPECT_FALSE(hero()->getIsInProtected());
        EXPECT_TRUE(hero()->getIsBindX());
        EXPECT_FLOAT_EQ(hero()->getRotation(), 0);
        EXPECT_EQ(hero()->getPosition(), stage::Vec2(100, 240));
        EXPECT_FALSE(hero()->isCanBeControl());
        EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
        // A new base road is laid for him.
        EXPECT_GT(map()->getBoxArray()->count(), boxes);
        // His update runs again.
        hero()->stopAllActions();
        hero()->setIsFlying(false);
        hero()->setIsIgnoreGravity(false);
        hero()->setActorGravity(KXActor::kGravity);
        const float y = hero()->getPositionY();
        frames(2);
        EXPECT_LT(hero()->getPositionY(), y);
        // Clears the newly laid road and puts him back on a floor in HERO_RUN, the ground from
        // which the next round transforms him.
        quietWorld();
        standOnFloor();
        hero()->setActorState(HERO_RUN);
    }
}

TEST_F(KXActorDamageTest, ADeathOrReliveDuringTheReturnToTheNormalFormFinishesTheReturnFirst) {
    for (bool relive : {false, true}) {
        SCOPED_TRACE(relive);
        calmHero();
        standOnFloor();
        hero()->setHp(120);
        ASSERT_TRUE(hero()->changeSuperMan());
        EXPECT_EQ(hero()->getArmature()->getArmatureName(), "boy1_bs");
        hero()->changeToNomal();
        // At 0.05 s the return is under way but he still counts as transformed; by 0.15 s it is
        // over, as the end of the round shows. The death or relive thus falls in the middle of it.
        runUntil(sinceStart + 0.05);
        ASSERT_TRUE(hero()->getIsSuperMan());
        if (relive) {
            hero()->relive();
        } else {
            hero()->setHp(0);
            frames(1);
            EXPECT_EQ(movement(), "death");
        }
        EXPECT_FALSE(hero()->getIsSuperMan());
        EXPECT_EQ(hero()->getArmature()->getArmatureName(), "boy1");
        EXPECT_EQ(hero()->getHpMax(), 300);
        EXPECT_FLOAT_EQ(hero()->getPower(), 0);
        // Nothing of the return is left to run later.
        runUntil(sinceStart + 0.2);
        EXPECT_FALSE(hero()->getIsSuperMan());
        if (!relive) {
            runUntil(sinceStart + 1.0);
            ASSERT_EQ(hero()->getActorState(), HERO_DEAD);
            control()->pauseGameAll(false);
            // The relive is called by hand here, without waiting for an offer as the test above
            // does.
            hero()->relive();
        }
        // Relived in the normal form, he can transform again.
        EXPECT_EQ(hero()->getHp(), 300);
        // A return left half finished could block the next transformation. Success and 400 hit
        // points show that he starts from a whole normal form.
        EXPECT_TRUE(hero()->changeSuperMan());
        EXPECT_EQ(hero()->getHp(), 400);
        hero()->changeToNomal();
        runUntil(sinceStart + 0.15);
        EXPECT_FALSE(hero()->getIsSuperMan());
        quietWorld();
    }
}

// Stays off startQuietRun(), which would put an end to the very start flight that is watched here.
class KXActorStartTest : public KXActorFixture {};

TEST_F(KXActorStartTest, TheFlightsOfTheStartAndOfAReliveTakeTheControlsUntilTheyEnd) {
    startRun();
    map()->setIsMapStop(true);
    StandInPlay::get().takeRelive = [] { return true; };
    // The first round watches the flight already running after startRun(); the second reaches the
    // same flight through death and an accepted relive.
    for (bool afterRelive : {false, true}) {
        SCOPED_TRACE(afterRelive);
        if (afterRelive) {
            hero()->setHp(0);
            // 420 frames are 6 s, room for the one second death and the 3 s offer.
            for (int i = 0; i < 6 * 70 && hero()->getActorState() != HERO_FLY; ++i)
                frames(1);
            ASSERT_EQ(hero()->getActorState(), HERO_FLY);
        }
        const double start = sinceStart;
        EXPECT_TRUE(hero()->getIsFlying());
        // Up to y 300 in 0.5 s, then one round down and up, then the 1 s landing blink.
        while (sinceStart < start + 2.45) {
            ASSERT_FALSE(hero()->isCanBeControl()) << sinceStart - start;
            frames(1);
        }
        EXPECT_TRUE(hero()->getIsWillLand());
        runUntil(start + 2.55);
        EXPECT_FALSE(hero()->getIsFlying());
        EXPECT_FALSE(hero()->getIsWillLand());
        EXPECT_TRUE(hero()->isCanBeControl());
        // The flight hands him over in the air, so he comes out in HERO_JUMP and not running.
        EXPECT_EQ(hero()->getActorState(), HERO_JUMP);
    }
}

}  // namespace
}  // namespace herotest
