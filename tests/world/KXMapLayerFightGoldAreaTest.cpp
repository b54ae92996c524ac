// The gold area after a beaten boss: the entrance that clears the road, its boss
// brought in 2 s later with its taunts, and the return to a normal road.

#include <gtest/gtest.h>

#include "KXMapLayerFightFixture.h"
#include "actors/ZQPet.h"
#include "stage/java/JniBridge.h"
#include "stage/media/ParticleSystem.h"
#include "stage/platform/FileUtils.h"
#include "world/ZQMapBgLayer.h"

namespace {

using mapfight::MapFightFixture;

class KXMapLayerFightGoldAreaTest : public MapFightFixture {
protected:
    void TearDown() override {
        stage::JniBridge::reset();
        MapFightFixture::TearDown();
    }

    // A boss beaten at stage 1: the level now waits for the super mode.
    void beatFirstBoss() {
        reachNextStage();
        ASSERT_NE(map()->getCurrentBoss(), nullptr);
        killBoss(map()->getCurrentBoss());
        frames(1);
        ASSERT_TRUE(map()->getWaitForSuperMode());
        // The road stands through the slow motion: in a black-hole run the next
        // stage is only 320 points away.
        map()->setIsMapStop(true);
        frames(75);
        map()->setIsMapStop(false);
    }

    static std::vector<stage::ParticleSystem*> goldPreEffects() {
        std::vector<stage::ParticleSystem*> found;
        for (stage::Node* child : map()->getChildByTag(0)->getChildren())
            if (auto* particles = dynamic_cast<stage::ParticleSystem*>(child)) found.push_back(particles);
        return found;
    }

    // The road scrolls again, under the gold area's background and looping music.
    static void expectTheGoldAreaOpen() {
        EXPECT_FALSE(map()->getIsMapStop());
        EXPECT_GT(map()->updateMoveGapWithHeroState(kFrame), 0);
        EXPECT_EQ(bgType(), 1);
        ASSERT_NE(lastMusic(), nullptr);
        EXPECT_EQ(lastMusic()->file, "sound/2021.ogg");
        EXPECT_TRUE(lastMusic()->loop);
    }

    static stage::Sprite* bubble() { return childShowing(map(), "ydao_dhdb.png"); }
    static int bgType() { return map()->getMapBgLayer()->getBgType(); }
};

TEST_F(KXMapLayerFightGoldAreaTest, TheGoldAreaClearsTheRoadAndBringsItsBossTwoSecondsLater) {
    startRun();
    beatFirstBoss();
    ASSERT_EQ(goldPreEffects().size(), 2u);
    for (stage::ParticleSystem* particles : goldPreEffects())
        EXPECT_TRUE(particles->isVisible());
    map()->addNpc(stage::Vec2(600, 200), NPC_BOSS_MOB);
    map()->addNodeToTransfer(stage::Vec2(1200, 200), 15, BOX_CRATE);
    const stage::RefPtr<KXBox> shot(map()->addBullet(BOX_PINK_BALL, stage::Vec2(700, 200)));
    ASSERT_TRUE(shot);
    const stage::RefPtr<KXNpc> boss(map()->getSuperModeBoss());
    ASSERT_TRUE(boss);

    startSuperMode();
    const double started = sinceStart;
    EXPECT_TRUE(map()->getSuperMode());
    EXPECT_TRUE(map()->getIsMapStop());
    EXPECT_TRUE(map()->getBoxArray()->empty());
    EXPECT_TRUE(map()->getBoxTransferArray()->empty());
    EXPECT_TRUE(map()->getNpcArray()->empty());
    EXPECT_TRUE(map()->getBulletArray()->contains(shot.get()));
    for (stage::ParticleSystem* particles : goldPreEffects())
        EXPECT_FALSE(particles->isVisible());
    stage::Sprite* banner = childShowing(control(), "eff_wz_cjjl1.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 800 + banner->getContentSize().width / 2);

    runUntil(started + 0.45);
    EXPECT_EQ(banner->getPosition(), stage::Vec2(400, 240));
    runUntil(started + 1.95);
    EXPECT_EQ(childShowing(control(), "eff_wz_cjjl1.png"), nullptr);
    EXPECT_TRUE(map()->getIsMapStop());
    EXPECT_EQ(bgType(), 0);
    EXPECT_FALSE(boss->isVisible());

    runUntil(started + 2.02);
    expectTheGoldAreaOpen();
    ASSERT_EQ(map()->getNpcArray()->count(), 1u);
    EXPECT_EQ(map()->getNpcArray()->first(), boss.get());
    EXPECT_EQ(boss->getHpMax(), 999999);
    EXPECT_EQ(boss->getHp(), 999999);

    runUntil(started + 2.55);
    EXPECT_EQ(boss->getPosition(), stage::Vec2(650, 300));
    EXPECT_TRUE(boss->isVisible());
    // Nothing but distance is laid in the gold area.
    EXPECT_TRUE(roadPieces().empty());
}

// The sky that hides the road's end is only decoration: when its picture cannot
// be read the entrance goes on after the same 2 s, and the road scrolls again.
TEST_F(KXMapLayerFightGoldAreaTest, WithoutTheSkyPictureTheGoldAreaStillOpensAfterTwoSeconds) {
    stage::FileUtils::get().addVirtualFile("sky_bg.png", "not a picture");
    startRun();
    beatFirstBoss();
    const stage::RefPtr<KXNpc> boss(map()->getSuperModeBoss());
    ASSERT_TRUE(boss);

    startSuperMode();
    const double started = sinceStart;
    EXPECT_TRUE(map()->getIsMapStop());
    runUntil(started + 1.95);
    EXPECT_TRUE(map()->getIsMapStop());
    EXPECT_EQ(bgType(), 0);

    runUntil(started + 2.02);
    expectTheGoldAreaOpen();
    EXPECT_TRUE(map()->getNpcArray()->contains(boss.get()));
}

TEST_F(KXMapLayerFightGoldAreaTest, InABlackHoleRunTheAnnouncingParticlesNeverShow) {
    startRun(GAME_BLACK_HOLE);
    beatFirstBoss();
    for (stage::ParticleSystem* particles : goldPreEffects())
        EXPECT_FALSE(particles->isVisible());
    startSuperMode();
    runUntil(sinceStart + 2.1);
    EXPECT_TRUE(map()->getNpcArray()->contains(map()->getSuperModeBoss()));
}

TEST_F(KXMapLayerFightGoldAreaTest, TheBossTauntsWithARandomTextAndATauntRestartsTheBubble) {
    startRun();
    stage::Sprite* shown = bubble();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isVisible());

    // A draw of 0.3 is no taunt.
    script({0.3});
    map()->updateForShowWords(1.5f);
    frames(2);
    EXPECT_FALSE(shown->isVisible());

    // (int)(33) mod 7 = 5.
    script({0.31, 0.33});
    map()->updateForShowWords(1.5f);
    EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u);
    EXPECT_NE(childShowing(shown, "ydao_dbaodh5.png"), nullptr);
    const double taunted = sinceStart;
    runUntil(taunted + 0.25);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FLOAT_EQ(shown->getScale(), 0.9f);

    // A new taunt while the last is up starts again from scale 0 with its own text.
    script({0.02});
    map()->showWords();
    EXPECT_FLOAT_EQ(shown->getScale(), 0);
    EXPECT_NE(childShowing(shown, "ydao_dbaodh2.png"), nullptr);
    const double again = sinceStart;
    runUntil(again + 1.55);
    EXPECT_TRUE(shown->isVisible());
    runUntil(again + 1.65);
    EXPECT_FALSE(shown->isVisible());
}

struct ReturnCase {
    GAME_TYPE type;
    double rideDraw;
    int ride;
    float length;
};

class KXMapLayerFightReturnTest : public KXMapLayerFightGoldAreaTest,
                                  public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(KXMapLayerFightReturnTest, AfterTheSuperModeTheRoadComesBackWithARideAndTheNextStagesGoal) {
    const ReturnCase& c = GetParam();
    startRun(c.type);
    beatFirstBoss();
    startSuperMode();
    const double started = sinceStart;
    const stage::RefPtr<KXNpc> boss(map()->getSuperModeBoss());

    // The control layer ends the super mode after 12 s.
    runUntil(started + 12.01);
    EXPECT_FALSE(map()->getNpcArray()->contains(boss.get()));
    // The background's own draws come first on the way back: every draw is the ride's.
    script(std::vector<double>(5000, c.rideDraw));
    // The gold area outlasts the control layer's super mode by 1.5 s: the road
    // scrolls, but no distance counts, so that in a black-hole run (a stage
    // every 320) no boss of the next stage comes into the gold area's end.
    const float lengthAtEnd = map()->getLength();
    const double hidden = sinceStart;
    runUntil(hidden + 1.45);
    EXPECT_TRUE(map()->getSuperMode());
    EXPECT_GT(map()->updateMoveGapWithHeroState(kFrame), 0);
    EXPECT_FLOAT_EQ(map()->getLength(), lengthAtEnd);
    EXPECT_EQ(map()->getBossLevel(), 1);
    EXPECT_FALSE(map()->getFightWithBoss());
    EXPECT_EQ(boss->getPosition(), stage::Vec2(1100, 500));

    // The return comes with the actions, before the frame's own scroll.
    while (map()->getSuperMode() && sinceStart < hidden + 1.6)
        frames(1);
    stage::GameRandom::get().clearScript();
    EXPECT_FALSE(map()->getSuperMode());
    EXPECT_NEAR(map()->getLength(), c.length + map()->updateMoveGapWithHeroState(kFrame), 1e-2);
    EXPECT_EQ(control()->getDistanceGoal(), 2 * 1600);
    EXPECT_EQ(bgType(), 0);
    EXPECT_EQ(hud()->calls().last("updateRoadBossHead")[0], NPC_MONSTER3_KING);
    EXPECT_EQ(hud()->calls().count("hideBossFight"), 1);
    EXPECT_FALSE(hero()->getIsInProtected());
    ASSERT_NE(lastMusic(), nullptr);
    EXPECT_EQ(lastMusic()->file, "sound/BGM05.ogg");
    // The boss waits out of sight for the next gold area.
    EXPECT_EQ(boss->getParent(), map()->getChildByTag(1));

    int rides = 0;
    for (KXBox* box : *map()->getBoxArray()) {
        if (box->getType() != BOX_MOTORBIKE && box->getType() != BOX_PLANE) continue;
        ++rides;
        EXPECT_EQ(box->getType(), c.ride);
        EXPECT_EQ(box->getParent(), map()->getBoxBatchNode());
        EXPECT_EQ(box->getLocalZOrder(), 21);
        // Placed at 300 and falling since the frame's start.
        EXPECT_NEAR(box->getPositionY(), 300, 5);
    }
    EXPECT_EQ(rides, 1);
    EXPECT_FALSE(roadPieces().empty());
}

INSTANTIATE_TEST_SUITE_P(Runs, KXMapLayerFightReturnTest,
                         ::testing::Values(ReturnCase{GAME_NORMAL, 0.51, BOX_MOTORBIKE, 32000},
                                           ReturnCase{GAME_BLACK_HOLE, 0.5, BOX_PLANE, 320}));

// A black-hole run's stages are 320 points apart: the next boss comes on the
// road after the return, not inside the gold area, where the return would clear
// him away and leave the level laying boss road without a boss.
TEST_F(KXMapLayerFightGoldAreaTest, InABlackHoleRunTheNextBossComesAfterTheReturnAndStays) {
    startRun(GAME_BLACK_HOLE);
    beatFirstBoss();
    startSuperMode();
    runUntil(sinceStart + 12.01);
    while (map()->getSuperMode() && sinceStart < 20)
        frames(1);
    ASSERT_FALSE(map()->getSuperMode());
    EXPECT_FALSE(map()->getFightWithBoss());
    EXPECT_EQ(map()->getBossLevel(), 1);

    while (!map()->getFightWithBoss() && sinceStart < 25)
        frames(1);
    ASSERT_TRUE(map()->getFightWithBoss());
    EXPECT_EQ(map()->getBossLevel(), 2);
    const stage::RefPtr<KXNpc> boss(map()->getCurrentBoss());
    ASSERT_TRUE(boss);
    frames(70);
    EXPECT_EQ(map()->getCurrentBoss(), boss.get());
    EXPECT_TRUE(map()->getNpcArray()->contains(boss.get()));
}

TEST_F(KXMapLayerFightGoldAreaTest, APetIsSentAwayOnlyWhenNoFightingPetIsSaved) {
    startRun();
    std::vector<stage::JavaCall> tips;
    stage::JniBridge::get().setFakeJava([&tips](const stage::JavaCall& call) {
        tips.push_back(call);
        return true;
    });
    for (int saved : {static_cast<int>(PET_TYPE_NONE), 1}) {
        SCOPED_TRACE(saved);
        tips.clear();
        save(SAVE_FIGHT_PET, saved);
        ZQPet* pet = ZQPet::createPet(1);
        ASSERT_NE(pet, nullptr);
        pet->setPosition(250, 270);
        control()->addChild(pet);
        control()->setPet(pet);
        map()->fromGoldAreaBackToNormalRoad();
        runUntil(sinceStart + 1.55);
        if (saved == PET_TYPE_NONE) {
            EXPECT_EQ(control()->getPet(), nullptr);
            ASSERT_EQ(tips.size(), 1u);
            EXPECT_EQ(tips[0].text, "Your pet went back to the paradise.");
        } else {
            EXPECT_EQ(control()->getPet(), pet);
            EXPECT_EQ(pet->getPosition(), stage::Vec2(250, 270));
            EXPECT_TRUE(tips.empty());
        }
    }
}

}  // namespace
