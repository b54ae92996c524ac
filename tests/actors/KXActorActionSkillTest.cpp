// The hero's big skills: which button offers which, the star hand's eight
// seconds of star shots, the battle axe's three movements and its blows on every
// enemy and shot, and the shot at the super-mode boss.

#include "actors/KXActorActionFixture.h"
#include "actors/SkillId.h"
#include "hud/KXGameHud.h"
#include "hud/StandInPlay.h"
#include "stage/core/Director.h"
#include "stage/media/ProgressTimer.h"

namespace heroacttest {
namespace {

// Starts the big skills either through showBigSkill or by feeding the hero a single tick or frame
// event, then follows the flags, shots, enemies and map to the end of the skill. SetUp puts him on
// his feet without hit protection and sets the clock to zero, so times in the tests count from the
// skill's start. Two pieces of map state are read again and again: whether its scheduling is
// paused, and the opacity and scale of its overlay, the child with tag 100. Where random numbers
// decide, the draws are scripted in the order the code takes them.
class KXActorActionSkillTest : public KXActorActionFixture {
protected:
    void SetUp() override {
        KXActorActionFixture::SetUp();
        standingHero();
        hero()->setIsInProtected(false);
        sinceStart = 0;
    }

    static bool mapPaused() { return director().getScheduler().isTargetPaused(map()); }
    static stage::Node* overlay() { return map()->getChildByTag(100); }
};

TEST_F(KXActorActionSkillTest, EachButtonOffersItsSkillOnlyForTheFirstHero) {
    struct Case {
        int slot;
        int heroIndex;
        int skill;
    };
    // Slots on both sides of the valid pair, 2 and -1, must give SKILL_NONE instead of reading
    // past a table, and slot 0 gives nothing to hero index 1.
    for (const Case& c : {Case{0, 0, SKILL_STAR_HAND}, Case{1, 0, SKILL_BATTLEAX}, Case{2, 0, SKILL_NONE},
                          Case{-1, 0, SKILL_NONE}, Case{0, 1, SKILL_NONE}}) {
        EXPECT_EQ(KXActor::getSkillByIndex(c.slot, c.heroIndex), c.skill) << c.slot << " " << c.heroIndex;
    }
}

TEST_F(KXActorActionSkillTest, TheStarHandFliesEightSecondsAndSweepsTheScreenWithStarShots) {
    // An arbitrary value that comes back as the attack value of the shots below, which ties them
    // to skill 1.
    hero()->setSkill1Value(77);
    // Locked first, so that the release inside showBigSkill can be seen.
    hud()->setIsTouchLock(true);
    hero()->showBigSkill(SKILL_STAR_HAND);
    EXPECT_FALSE(hud()->getIsTouchLock());
    EXPECT_TRUE(hero()->getIsInBigSkill());
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_STAR_HAND);
    EXPECT_TRUE(hero()->isTapToShotStarHand());
    EXPECT_TRUE(hero()->getIsFlying());
    EXPECT_FLOAT_EQ(map()->getSpeedExtra(), 700);
    // The other skill is refused meanwhile.
    hero()->showBigSkill(SKILL_BATTLEAX);
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_STAR_HAND);
    // The axe would have enlarged the overlay to 1.5, so 1.0 shows that the refused call stopped
    // before touching the map.
    EXPECT_FLOAT_EQ(overlay()->getScale(), 1.0f);

    // One to four shots every 0.5 s, from the level's left edge.
    std::size_t shots = 0;
    // Fifteen ticks end at 7.5 s, clear of the skill's end at 8 s, where a tick and the end would
    // compete. The extra 0.01 s makes sure that the tick has already run when the shots are
    // counted.
    for (int tick = 1; tick <= 15; ++tick) {
        runUntil(tick * 0.5 + 0.01);
        const std::size_t now = shotsOf(BOX_STAR_HAND_BULLET).size();
        EXPECT_GE(now - shots, 1u) << tick;
        EXPECT_LE(now - shots, 4u) << tick;
        shots = now;
    }
    // The oldest of these shots has been out for about 7 s and is still expected at x = 0; only
    // the height varies, within the 480 points of the screen.
    for (KXBox* shot : shotsOf(BOX_STAR_HAND_BULLET)) {
        EXPECT_FLOAT_EQ(shot->getPositionX(), 0);
        EXPECT_GE(shot->getPositionY(), 0);
        EXPECT_LT(shot->getPositionY(), 480);
        EXPECT_EQ(shot->getAttackValue(), 77);
    }
    // A tap adds one shot.
    hero()->shotOneHand();
    // No frame runs between the tap and the count, so no timed tick can add to it.
    EXPECT_EQ(shotsOf(BOX_STAR_HAND_BULLET).size(), shots + 1);

    // The skill's flag falls at 8 s while the current skill keeps its value. Code asking whether a
    // skill is running must therefore use the flag, not getCurrentBigSkill.
    runUntil(8.05);
    EXPECT_FALSE(hero()->getIsInBigSkill());
    EXPECT_FALSE(hero()->isTapToShotStarHand());
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_STAR_HAND);
    // The flight goes on to its own end.
    EXPECT_TRUE(hero()->getIsFlying());
    // A tick left running would fire at 8.5 s, before the check at 8.55 s.
    shots = shotsOf(BOX_STAR_HAND_BULLET).size();
    runUntil(8.55);
    EXPECT_FALSE(hero()->getIsFlying());
    EXPECT_EQ(shotsOf(BOX_STAR_HAND_BULLET).size(), shots);
}

TEST_F(KXActorActionSkillTest, AStarHandTickFiresOneToFourShotsByItsDraw) {
    hero()->setCurrentBigSkill(SKILL_STAR_HAND);
    struct Case {
        double draw;
        std::size_t shots;
    };
    // The rows fit the first decimal modulo four, plus one: 0.35 gives 3 and so four shots, while
    // 0.99 gives 9, then 1, and so two shots.
    for (const Case& c :
         {Case{0.05, 1}, Case{0.15, 2}, Case{0.25, 3}, Case{0.35, 4}, Case{0.45, 1}, Case{0.99, 2}}) {
        SCOPED_TRACE(c.draw);
        // The first draw sets the number of shots and each shot then takes one for its height, 0.5
        // of 480 being 240. Four heights are enough for the largest volley; clearScript drops the
        // unused ones before the next row.
        script({c.draw, 0.5, 0.5, 0.5, 0.5});
        const std::size_t before = shotsOf(BOX_STAR_HAND_BULLET).size();
        hero()->updateForShotAllScreen(0.5f);
        EXPECT_EQ(shotsOf(BOX_STAR_HAND_BULLET).size() - before, c.shots);
        EXPECT_FLOAT_EQ(shotsOf(BOX_STAR_HAND_BULLET).back()->getPositionY(), 240);
        stage::GameRandom::get().clearScript();
    }
    // Outside the star hand a tap shoots nothing.
    hero()->setCurrentBigSkill(SKILL_NONE);
    const std::size_t before = shotsOf(BOX_STAR_HAND_BULLET).size();
    hero()->shotOneHand();
    EXPECT_EQ(shotsOf(BOX_STAR_HAND_BULLET).size(), before);
}

TEST_F(KXActorActionSkillTest, TheBattleAxePausesTheMapAndStrikesInThreeMovementsThenGivesTheRunBack) {
    // Held here: a dead enemy leaves the scene by itself.
    const stage::RefPtr<KXNpc> monster(addEnemy(0, stage::Vec2(600, 150)));
    hud()->setIsTouchLock(true);
    hero()->showBigSkill(SKILL_BATTLEAX);
    EXPECT_TRUE(hero()->getIsInBigSkill());
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_BATTLEAX);
    // He is let go in x and from gravity because the movements themselves carry him, to 400 and
    // then to 250. Both are given back at the end.
    EXPECT_FALSE(hero()->getIsBindX());
    EXPECT_TRUE(hero()->getIsIgnoreGravity());
    EXPECT_FLOAT_EQ(hero()->getActorGravity(), 0);
    EXPECT_EQ(hero()->getActorState(), HERO_ATTACK);
    EXPECT_EQ(movement(), "attak_Z_1b");
    // The map stands still while his own movements and the overlay's fade go on.
    EXPECT_TRUE(mapPaused());
    EXPECT_FLOAT_EQ(overlay()->getScale(), 1.5f);
    runUntil(0.45);
    EXPECT_EQ(overlay()->getOpacity(), 170);

    // Each limit counts from the end of the previous wait, and framesUntil stops at the first
    // frame of the new movement, so the position is read just after the jump.
    ASSERT_TRUE(framesUntil([] { return movement() == "attak_Z_2b"; }, 1.0));
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 400);
    ASSERT_TRUE(framesUntil([] { return movement() == "attak_Z_3b"; }, 1.0));
    EXPECT_FLOAT_EQ(hero()->getPositionX(), 250);
    EXPECT_TRUE(hero()->getIsInBigSkill());
    // Two small blows and the big one: the monster is dead.
    ASSERT_TRUE(framesUntil([] { return !hero()->getIsInBigSkill(); }, 1.0));
    EXPECT_EQ(monster->getHp(), 0);
    EXPECT_FALSE(hud()->getIsTouchLock());
    // Unlike the star hand, the axe also clears the current skill when it ends.
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_NONE);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    EXPECT_TRUE(hero()->getIsBindX());
    EXPECT_FALSE(hero()->getIsIgnoreGravity());
    EXPECT_FLOAT_EQ(hero()->getActorGravity(), KXActor::kGravity);
    EXPECT_FALSE(mapPaused());
    runUntil(sinceStart + 0.35);
    EXPECT_EQ(overlay()->getOpacity(), 0);
}

TEST_F(KXActorActionSkillTest, AxeBlowsStrikeEveryEnemyAndRemoveEveryShot) {
    hero()->setSkill2Value(300);
    struct Case {
        const char* event;
        int monsterHp;
        int bossHp;
        float shake;
    };
    // The small blow takes 8 from each. The big one takes 350 from the boss, 5000 to 4650, with
    // skill 2 set to 300; the monster's 100 points stop at 0 and do not go negative.
    for (const Case& c :
         {Case{"battleax_fire", 100 - 8, 5000 - 8, 1.08f}, Case{"battleax_big_fire", 0, 4650, 1.08f}}) {
        SCOPED_TRACE(c.event);
        const stage::RefPtr<KXNpc> monster(addEnemy(0, stage::Vec2(1500, 150)));
        monster->setHpMax(100);
        monster->setHp(100);
        const stage::RefPtr<KXNpc> boss(addEnemy(1, stage::Vec2(600, 150)));
        boss->setHpMax(5000);
        boss->setHp(5000);
        // These pointers hold no reference, so the shots are checked right after the blow, before
        // a frame can take them off the map.
        std::vector<KXBox*> shots{map()->addBullet(BOX_STAR_HAND_BULLET, stage::Vec2(100, 100)),
                                  map()->addBullet(BOX_PET_ARROW, stage::Vec2(200, 100)),
                                  map()->addBullet(BOX_LIGHT_BALL, stage::Vec2(300, 100))};
        // Clears what the previous row's shake left, so the scale below comes from this blow.
        map()->resetShake();
        const int hits = soundPlays(SOUND_HIT);
        hero()->onFrameEvent(nullptr, c.event, 0, 0);
        EXPECT_EQ(monster->getHp(), c.monsterHp);
        EXPECT_EQ(boss->getHp(), c.bossHp);
        for (KXBox* shot : shots)
            EXPECT_TRUE(shot->getIsRemove());
        // The map shakes (0.1 s for the small blow, 0.3 s for the big one).
        EXPECT_FLOAT_EQ(map()->getScale(), 1.08f);
        frames(1);
        // One sound for the whole blow, although two enemies and three shots were struck.
        EXPECT_EQ(soundPlays(SOUND_HIT), hits + 1);
        quietWorld();
        runUntil(sinceStart + 0.3);
    }
}

// The frame event "battleax_1" is in no movement the axe plays; its sequence is
// driven here directly.
TEST_F(KXActorActionSkillTest, TheBladeSlashStopsTheRoadStrikesEveryEnemyAndGivesTheRoadBack) {
    const stage::RefPtr<KXNpc> monster(addEnemy(0, stage::Vec2(600, 150)));
    const stage::RefPtr<KXBox> shot(map()->addBullet(BOX_LIGHT_BALL, stage::Vec2(300, 100)));
    // The event is sent without showBigSkill, so the state it would have set up is put in place by
    // hand.
    hero()->setIsInBigSkill(true);
    hero()->setCurrentBigSkill(SKILL_BATTLEAX);
    map()->setIsMapStop(false);
    hero()->onFrameEvent(nullptr, "battleax_1", 0, 0);
    frames(1);
    EXPECT_EQ(soundPlays(SOUND_SKILL_AXE), 1);
    // The flash plays in and out, then the blade grows for 0.5 s and swings.
    ASSERT_TRUE(framesUntil([] { return map()->getIsMapStop(); }, 1.5));
    EXPECT_EQ(movement(), "skill_2");
    EXPECT_FALSE(hero()->getIsIgnoreGravity());
    ASSERT_TRUE(framesUntil([] { return !hero()->getIsInBigSkill(); }, 0.5));
    EXPECT_EQ(monster->getHp(), 0);
    EXPECT_TRUE(shot->getIsRemove());
    EXPECT_EQ(hero()->getCurrentBigSkill(), SKILL_NONE);
    EXPECT_EQ(hero()->getActorState(), HERO_RUN);
    // The hero has his run back before the road does, so the two are awaited separately.
    ASSERT_TRUE(framesUntil([] { return !map()->getIsMapStop(); }, 1.0));
    // The blade has left the effect layer.
    runUntil(sinceStart + 0.1);
    for (stage::Node* child : effects()->getChildren())
        EXPECT_EQ(dynamic_cast<stage::ProgressTimer*>(child), nullptr);
}

// The time-over kills the hero through any protection, so a big skill or the
// cut-scene can be cut short by a death; the relived run must be playable.
TEST_F(KXActorActionSkillTest, AReliveAfterADeathInABigSkillOrTheCutSceneGivesTheControlsBack) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer.
        void (*start)();
        bool dimmed;
    };
    StandInPlay::get().takeRelive = [] { return true; };
    for (const Case& c : {Case{"star hand", [] { hero()->showBigSkill(SKILL_STAR_HAND); }, false},
                          Case{"battle axe", [] { hero()->showBigSkill(SKILL_BATTLEAX); }, true},
                          Case{"cut-scene",
                               [] {
                                   // A failed ASSERT leaves only this lambda; the check for a
                                   // running skill after c.start() is what stops the test.
                                   ASSERT_TRUE(hero()->changeSuperMan());
                                   hero()->changeSuperManOver();
                               },
                               true}}) {
        SCOPED_TRACE(c.name);
        c.start();
        // Late enough for the overlay to be fully dimmed, yet still inside the shortest case: the
        // cut-scene's 40 frames at 60 a second, played 1.2 times as fast, last about 0.56 s.
        runUntil(sinceStart + 0.45);
        ASSERT_TRUE(hero()->getIsInBigSkill());
        if (c.dimmed) {
            EXPECT_EQ(overlay()->getOpacity(), 170);
        }
        // Setting the points directly goes round the protection he has during a skill.
        hero()->setHp(0);
        // Death, the relive offer taken after its 3 s, and the relive flight.
        ASSERT_TRUE(framesUntil([] { return hero()->getActorState() == HERO_DEAD; }, 1.5));
        ASSERT_TRUE(framesUntil([] { return hero()->getActorState() == HERO_FLY; }, 5.0));
        EXPECT_FALSE(hero()->getIsInBigSkill());
        if (c.dimmed) {
            EXPECT_FALSE(mapPaused());
        }
        const double relived = sinceStart;
        // Once the relive flight is over the hero is his own again.
        runUntil(relived + 2.55);
        EXPECT_FALSE(hero()->getIsFlying());
        EXPECT_TRUE(hero()->isCanBeControl());
        EXPECT_FALSE(hero()->getIsProtected());
        EXPECT_EQ(overlay()->getOpacity(), 0);
        // Death and relive leave him in another state than SetUp did, so it is rebuilt before the
        // next row.
        calmHero();
        quietWorld();
        standingHero();
        hero()->setIsInProtected(false);
    }
}

TEST_F(KXActorActionSkillTest, TheSuperModeShotSoundsEveryTimeAndFliesSevenTimesInTen) {
    const stage::Vec2 target(650, 300);
    struct Case {
        double draw;
        bool shoots;
    };
    // The limit itself counts as a hit: 0.7 shoots and 0.71 does not.
    for (const Case& c : {Case{0.7, true}, Case{0.71, false}}) {
        SCOPED_TRACE(c.draw);
        const int sounds = soundPlays(SOUND_ATTACK_6320);
        const std::size_t before = shotsOf(BOX_STAR_HAND_BULLET).size();
        script({c.draw});
        hero()->shotBulletToSuperModeBoss(target);
        frames(1);
        EXPECT_EQ(soundPlays(SOUND_ATTACK_6320), sounds + 1);
        ASSERT_EQ(shotsOf(BOX_STAR_HAND_BULLET).size(), before + (c.shoots ? 1 : 0));
        if (c.shoots) {
            KXBox* shot = shotsOf(BOX_STAR_HAND_BULLET).back();
            EXPECT_FLOAT_EQ(shot->getScale(), 0.7f);
            EXPECT_EQ(shot->getAttackValue(), 43);
            // If it scrolled along with the map, it would be carried off the straight line to its
            // target.
            EXPECT_FALSE(shot->getMoveWithMap());
            // Measured after the shot has already flown for one frame, so this is the time left at
            // 700 points a second; 350 points would take 0.5 s.
            const float seconds = shot->getPosition().distance(target) / 700;
            runUntil(sinceStart + seconds + 0.05);
            EXPECT_EQ(shot->getPosition(), target);
            EXPECT_TRUE(shot->getIsRemove());
        }
        runUntil(sinceStart + 0.3);
    }
}

}  // namespace
}  // namespace heroacttest
