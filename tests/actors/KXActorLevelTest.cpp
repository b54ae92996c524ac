// The hero's experience: gains in a run, the level-up stored at once, and the
// same rule on the saved values alone for the lobby's prizes.

#include <limits>
#include <string>

#include "actors/KXActorFixture.h"
#include "hud/KXGameHud.h"
#include "support/LogCapture.h"

namespace herotest {
namespace {

// Checks experience along two paths: updateExp() on the hero in a run, and checkLevelUp() on the
// saved values with no hero involved. The saved values must be written before startRun(), which
// builds the hero from them. Both paths share the need of 12 × level² + 100, so level 1 needs 112
// and level 2 needs 148, and one gain raises one level at most. A saved level outside 0 to 999 is
// bounded for play, but the store keeps what it held.
class KXActorLevelTest : public KXActorFixture {};

// One gain and its outcome. The last field is the need at the level reached, for example 12 × 2² +
// 100 = 148.
struct Gain {
    int level;
    int exp;
    bool treeSpirit;
    int amount;
    int levelAfter;
    int expAfter;
    int expMaxAfter;
};

class KXActorGainTest : public KXActorFixture, public ::testing::WithParamInterface<Gain> {};

TEST_P(KXActorGainTest, AGainReachingTheNeedRaisesOneLevelAtMost) {
    const Gain& g = GetParam();
    save(SAVE_LEVEL, g.level);
    save(SAVE_EXP, g.exp);
    save(SAVE_SPRITE_ON_TREE, g.treeSpirit ? 1 : 0);
    startRun();
    KXActor* actor = hero();
    // A low value far from the maximum makes the refill at a level-up visible, and stays 10 when
    // there is none.
    actor->setHp(10);
    actor->updateExp(g.amount);
    EXPECT_EQ(actor->getLevel(), g.levelAfter);
    EXPECT_EQ(actor->getExp(), g.expAfter);
    EXPECT_EQ(actor->getCurrentExpMax(), g.expMaxAfter);
    const bool levelledUp = g.levelAfter > g.level;
    // The level is stored at once, the experience only at the run's end.
    EXPECT_EQ(cached(SAVE_LEVEL), g.levelAfter);
    EXPECT_EQ(cached(SAVE_EXP), g.exp);
    EXPECT_EQ(actor->getHp(), levelledUp ? actor->getHpMax() : 10);
    EXPECT_EQ(hud()->calls().count("updateLevelLabel"), levelledUp ? 1 : 0);
    if (levelledUp) {
        EXPECT_EQ(hud()->calls().last("updateLevelLabel")[0], g.levelAfter);
    }
    // At level 999 the gain is dropped, so no bar value is expected. Below it the bar gets a
    // percentage of the new need: 8 of 148 gives about 5.4.
    if (g.level < 999) {
        EXPECT_NEAR(hud()->calls().last("updateExp")[0], 100.0 * g.expAfter / g.expMaxAfter, 1e-4);
    }
}

// The need is taken off once and the rest is kept, even when it would pay for more: 500 - 112 =
// 388 stays at level 2 although 148 is enough for the next.
INSTANTIATE_TEST_SUITE_P(Gains, KXActorGainTest,
                         ::testing::Values(Gain{1, 100, false, 20, 2, 8, 148},   // 120 reaches 112
                                           Gain{1, 100, true, 20, 2, 48, 148},   // the tree spirit counts 60
                                           Gain{1, 0, false, 111, 1, 111, 112},  // one short
                                           Gain{1, 0, false, 500, 2, 388, 148},  // beyond two levels: one
                                           Gain{999, 5, false, 5000, 999, 5, 11976112}));  // nothing at 999

// The value found in the store and the level it is bounded to for the run.
struct DamagedLevel {
    int stored;
    int playedAt;
};

class KXActorDamagedLevelTest : public KXActorFixture, public ::testing::WithParamInterface<DamagedLevel> {};

// A damaged saved level would overflow 12 × level² + 100 and the stat products.
TEST_P(KXActorDamagedLevelTest, TheHeroPlaysAtTheNearestReachableLevelAndTheStoreKeepsItsValue) {
    const DamagedLevel& d = GetParam();
    save(SAVE_LEVEL, d.stored);
    save(SAVE_EXP, 0);
    // The capture must exist before startRun(), because the warning is logged while the saved
    // level is read.
    stage::testing::LogCapture log;
    startRun();
    EXPECT_TRUE(log.anyContains("Saved level " + std::to_string(d.stored) + " is out of range"));
    KXActor* actor = hero();
    EXPECT_EQ(actor->getLevel(), d.playedAt);
    EXPECT_EQ(actor->getCurrentExpMax(), KXActor::expNeededAt(d.playedAt));
    // The 1 is the hit point attribute's level set by the fixture. Level 0 thus gives 200 hit
    // points and level 999 gives 100100.
    EXPECT_EQ(actor->getHpMax(), 100 + 100 * (1 + d.playedAt));
    EXPECT_EQ(actor->getBaseAttackValue(), 8 * d.playedAt);
    // One point of experience is no level-up at either end.
    actor->updateExp(1);
    EXPECT_EQ(actor->getLevel(), d.playedAt);
    EXPECT_EQ(cached(SAVE_LEVEL), d.stored);
    // The rule on saved values bounds the level too and writes nothing when no level is gained, so
    // the damaged number survives both paths.
    KXActor::checkLevelUp(1);
    EXPECT_EQ(cached(SAVE_LEVEL), d.stored);
    EXPECT_EQ(cached(SAVE_EXP), 0);
}

// The row 13379 is large enough to matter: 12 × 13379² + 100 is 2147971792, above the 2147483647 a
// 32-bit int can hold. The extreme values test both ends of the range.
INSTANTIATE_TEST_SUITE_P(DamagedLevels, KXActorDamagedLevelTest,
                         ::testing::Values(DamagedLevel{1000, 999}, DamagedLevel{13379, 999},
                                           DamagedLevel{std::numeric_limits<int>::max(), 999},
                                           DamagedLevel{-1, 0},
                                           DamagedLevel{std::numeric_limits<int>::min(), 0}));

// The attributes' saved levels are bounded alike: hit points and attacks stay finite.
TEST_F(KXActorLevelTest, DamagedAttributeLevelsArePlayedWithinTheLevelBounds) {
    save(SAVE_LEVEL, 1);
    save(SAVE_HP_LEVEL, std::numeric_limits<int>::max());
    save(SAVE_ATTACK_NORMAL_LEVEL, -7);
    stage::testing::LogCapture log;
    startRun();
    EXPECT_TRUE(log.anyContains("Saved attribute level " + std::to_string(SAVE_HP_LEVEL) + " " +
                                std::to_string(std::numeric_limits<int>::max()) + " is out of range"));
    EXPECT_TRUE(log.anyContains("Saved attribute level " + std::to_string(SAVE_ATTACK_NORMAL_LEVEL) +
                                " -7 is out of range"));
    // A value too high falls to the upper bound and a negative one rises to 0. The store is read
    // again below to show that neither was written back.
    EXPECT_EQ(hero()->getHpLevel(), KXActor::kMaxLevel);
    EXPECT_EQ(hero()->getAttackNormalLevel(), 0);
    EXPECT_EQ(hero()->getHpMax(), 100 + 100 * (KXActor::kMaxLevel + 1));
    EXPECT_EQ(cached(SAVE_HP_LEVEL), std::numeric_limits<int>::max());
    EXPECT_EQ(cached(SAVE_ATTACK_NORMAL_LEVEL), -7);
}

TEST_F(KXActorLevelTest, TheBarShowsFivePointFourOneAfterTheFirstLevelUp) {
    save(SAVE_EXP, 100);
    startRun();
    hero()->updateExp(20);
    // 100 + 20 reaches 112 and leaves 8 of the next 148, which is 5.41 percent. The maximum grows
    // with the level: 100 + 100 × (1 + 2) = 400.
    EXPECT_NEAR(hud()->calls().last("updateExp")[0], 5.41, 0.005);
    EXPECT_EQ(hero()->getHpMax(), 400);
    // The level-up sound plays even when the picture does not (in flight).
    frames(1);
    EXPECT_EQ(effectPlays("sound/1021.ogg"), 1);
}

TEST_F(KXActorLevelTest, ATransformedHeroLevelsUpInHisForm) {
    startRun();
    hero()->setIsSuperMan(true);
    // Run after the form flag is set, so that the stats start from the transformed values. At 111
    // experience a single point then reaches the need of 112.
    hero()->initDataWithSaveLevelAndType(1);
    hero()->setExp(111);
    hero()->updateExp(1);
    EXPECT_EQ(hero()->getLevel(), 2);
    // The level-up must keep the form's extra 100 hit points: 400 for level 2 in the normal form,
    // 500 here.
    EXPECT_EQ(hero()->getHpMax(), 500);
    EXPECT_EQ(hero()->getAttackValue1(), 24 + 30 + 40);
}

struct SavedGain {
    int level;
    int exp;
    int amount;
    int levelAfter;
    int expAfter;
};

TEST_F(KXActorLevelTest, TheSavedLevelRuleStoresBothValuesOrNothing) {
    // 90 + 30 passes 112 and stores level 2 with 8 left. 50 + 30 falls short, and the gain is
    // lost: the store keeps 50, not 80. Reaching 148 exactly counts as a level-up with nothing
    // left over.
    for (const SavedGain& g : {SavedGain{1, 90, 30, 2, 8}, SavedGain{1, 50, 30, 1, 50},
                               SavedGain{2, 0, 148, 3, 0}, SavedGain{999, 0, 100000, 999, 0}}) {
        SCOPED_TRACE(::testing::Message() << g.level << "/" << g.exp << " + " << g.amount);
        save(SAVE_LEVEL, g.level);
        save(SAVE_EXP, g.exp);
        KXActor::checkLevelUp(g.amount);
        EXPECT_EQ(cached(SAVE_LEVEL), g.levelAfter);
        EXPECT_EQ(cached(SAVE_EXP), g.expAfter);
        // Reads the level through the save object as well, so the two ways of reading must agree.
        EXPECT_EQ(KXGameSave::sharedGameSave()->getDataById(SAVE_LEVEL, true), g.levelAfter);
    }
}

}  // namespace
}  // namespace herotest
