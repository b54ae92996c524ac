// What road objects do when they end or are touched, and their idle behaviour,
// in a running game: the map stands still, boxes are placed on its object layer.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXEffectLayer.h"
#include "world/RunSceneFixture.h"
#include "world/ZQComboLayer.h"

namespace {

using stage::Vec2;

// Triggers what a box does when it ends, is touched, idles or strikes, and reads the result from
// the hero, the save data, the score, the labels and the effect layer. A test places a box, calls
// its show methods and, where the run has counters of its own, compares with a baseline read just
// before. Save data, score and hit points change within the call, while sounds and idle behaviours
// need a frame first, so frames(1) stands before those checks. Boxes come from place with gravity
// and collision off, so they stay put unless a test turns both on.
class KXBoxEffectsTest : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        startRun();
        map()->setIsMapStop(true);
    }

    // A box of a kind on the map's object layer.
    KXBox* place(int type, const Vec2& at) {
        KXBox* box = KXBox::createBox(type);
        // Null comes back for a kind that has no picture. The tests use the result directly, so a
        // new case must name a kind that can be built.
        if (box == nullptr) return nullptr;
        box->setPosition(at);
        map()->getBoxBatchNode()->addChild(box, 15);
        return box;
    }

    static bool hasLabel(const std::string& text) {
        const std::vector<std::string> texts = labelTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The count-down digits shown so far, each once, in order (the hero's damage
    // label of the explosion is no count-down).
    static void collectCountDown(std::vector<std::string>& shown) {
        // Only labels of one character pass, so a damage label such as "1600" is left out. A digit
        // still on screen at the next sample is not added again, which keeps the list in order of
        // first appearance.
        for (const std::string& text : labelTexts())
            if (text.size() == 1 && std::find(shown.begin(), shown.end(), text) == shown.end())
                shown.push_back(text);
    }

    static std::size_t animationsInFlight() {
        // Both layers are summed so that a test need not know which of the two an animation is put
        // on.
        return effects()->getLowerEffectLayer()->getChildrenCount() +
               effects()->getUpperEffectLayer()->getChildrenCount();
    }

    // Particle systems of the effect layer's pools now in flight.
    static std::size_t burstsInFlight() {
        std::size_t count = 0;
        // The wind is a particle system among the same children but belongs to the weather of the
        // run, so it is left out by its pointer. Each comparison adds 1 or 0 to the count.
        for (stage::Node* child : effects()->getChildren())
            count += dynamic_cast<stage::ParticleSystem*>(child) != nullptr && child != effects()->getWind();
        return count;
    }

    // A running box-task of the day, so that its progress can be read.
    static void runBoxTask() {
        // Progress 1 is the baseline: a break that counts moves it to 2, one that does not leaves
        // it at 1.
        KXGameSave::sharedGameSave()->updateValue(SAVE_TASK_BOX_PROGRESS, 1, false);
        KXGameSave::sharedGameSave()->updateValue(SAVE_TASK_FINISHED, 0, false);
    }
};

TEST_F(KXBoxEffectsTest, BreakingAnObstacleCountsTaskComboAndScoreAndSoundsIt) {
    struct Case {
        int type;
        bool counts;
        const char* sound;
    };
    // The first six kinds count as broken obstacles; the last four end without touching task,
    // combo or score. A null sound skips the sound check for that row.
    const Case cases[] = {
        {BOX_CRATE, true, "sound/break.ogg"},
        {BOX_STONE, true, nullptr},
        {BOX_OIL_DRUM, true, nullptr},
        {BOX_HANG_Y, true, nullptr},
        {BOX_BOMB_BUCKET, true, nullptr},
        {BOX_GLASS, true, nullptr},
        {BOX_COIN, false, nullptr},
        {BOX_GIFT_STONE, false, nullptr},
        {BOX_ICE, false, nullptr},
        {BOX_FLY, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The progress is set back to 1 for each row, otherwise the expected 2 would hold for the
        // first counted break only. The combo is not set back, so it is compared with the value
        // read before the break.
        runBoxTask();
        const int comboBefore = control()->getComboLayer()->getCount();
        control()->score = 100;
        KXBox* box = place(c.type, {400, 200});
        // A draw just below 1 gives the highest score, 19, so a counted break takes the score from
        // 100 to 119.
        stage::GameRandom::get().pushScriptedUnit(0.999);
        box->showBombEffect({123, 456});
        // A kind that draws no score leaves the scripted value unused. Clearing it keeps it from
        // being taken by a later draw, in the frames below or in the next row.
        stage::GameRandom::get().clearScript();
        EXPECT_TRUE(box->getIsRemove());
        EXPECT_EQ(cached(SAVE_TASK_BOX_PROGRESS), c.counts ? 2 : 1);
        EXPECT_EQ(control()->getComboLayer()->getCount(), comboBefore + (c.counts ? 1 : 0));
        EXPECT_EQ(control()->score, c.counts ? 119 : 100);
        if (c.sound != nullptr) {
            // The plays are read after the break and before the frame: the sound is requested by
            // the break but starts in the next frame, so the count rises by one only then.
            const int plays = effectPlays(c.sound);
            frames(1);
            EXPECT_EQ(effectPlays(c.sound), plays + 1);
        }
        frames(30);  // past the sound's 200 ms gap
    }
}

TEST_F(KXBoxEffectsTest, AScoreDrawOfZeroAddsNothing) {
    control()->score = 7;
    KXBox* crate = place(BOX_CRATE, {400, 200});
    // The other end of the range: a draw of 0 adds 0 and the score stays at 7, although the crate
    // still counts as broken.
    stage::GameRandom::get().pushScriptedUnit(0);
    crate->showBombEffect({});
    EXPECT_EQ(control()->score, 7);
}

TEST_F(KXBoxEffectsTest, AGiftIsStoredAtOnceAndShowsItsAmount) {
    struct Case {
        int type;
        int saveId;
    };
    for (const Case& c : {Case{BOX_GIFT_GOLD, SAVE_GOLD}, Case{BOX_GIFT_STONE, SAVE_GL_STONE},
                          Case{BOX_GIFT_HZ_3, SAVE_FACTOR_HZ3}, Case{BOX_GIFT_TY_YQ, SAVE_FACTOR_TY_YQ}}) {
        SCOPED_TRACE(c.type);
        save(c.saveId, 20);
        KXBox* gift = place(c.type, {300, 200});
        // For a gift the attack value is the amount it gives: 20 in the save plus 100 makes the
        // 120 read back below, before a frame has run.
        gift->setAttackValue(100);
        gift->showBombEffect({});
        EXPECT_EQ(stored(c.saveId), 120);
        EXPECT_TRUE(hasLabel(".100"));
        EXPECT_TRUE(gift->getIsRemove());
        // Every row shows the same text, so the label gets a second to go away; one left over
        // would satisfy the next row's check by itself.
        frames(70);
    }
}

TEST_F(KXBoxEffectsTest, EndingTwiceRunsTwice) {
    save(SAVE_GOLD, 0);
    KXBox* gift = place(BOX_GIFT_GOLD, {300, 200});
    gift->setAttackValue(5);
    gift->showBombEffect({});
    // The end is not guarded by the remove flag that the first call set: the gift stores its 5
    // again and the save reads 10. Code that must end a box once has to check getIsRemove itself.
    gift->showBombEffect({});
    EXPECT_EQ(stored(SAVE_GOLD), 10);
}

TEST_F(KXBoxEffectsTest, ACoinCountsForTheHeroBeforeItSparkles) {
    hero()->setGoldCount(4);
    KXBox* coin = place(BOX_COIN, {300, 200});
    // Other bursts may already be in flight, so only the rise is checked, not an exact number.
    const std::size_t bursts = burstsInFlight();
    coin->showBombEffect({});
    EXPECT_EQ(hero()->getGoldCount(), 5);
    EXPECT_GT(burstsInFlight(), bursts);
    const int plays = effectPlays("sound/eat_gold.ogg");
    frames(1);
    EXPECT_EQ(effectPlays("sound/eat_gold.ogg"), plays + 1);
}

TEST_F(KXBoxEffectsTest, OnlyFallingIceBurstsIntoGlass) {
    KXBox* falling = place(BOX_ICE, {300, 300});
    std::size_t bursts = burstsInFlight();
    falling->showBombEffect({});
    EXPECT_GT(burstsInFlight(), bursts);
    // Two seconds let the first burst run out. The baseline is then read again, because the
    // earlier number may no longer hold.
    frames(140);
    KXBox* settled = place(BOX_ICE, {300, 100});
    // The landed flag alone decides between burst and no burst, so it is set by hand and no road
    // is needed.
    settled->setIsOnLand(true);
    bursts = burstsInFlight();
    settled->showBombEffect({});
    EXPECT_EQ(burstsInFlight(), bursts);
    EXPECT_TRUE(settled->getIsRemove());
}

TEST_F(KXBoxEffectsTest, AHangingObstacleShowsThreeHitsUpItsColumn) {
    KXBox* hanging = place(BOX_HANG_C, {300, 300});
    const std::size_t before = animationsInFlight();
    hanging->showBombEffect({});
    // The three animations are counted over both effect layers together; they start within the
    // call, with no frame in between.
    EXPECT_EQ(animationsInFlight(), before + 3);
}

TEST_F(KXBoxEffectsTest, TheHeroTouchingAnObjectBreaksItUnlessItHangsOrBounces) {
    KXBox* crate = place(BOX_CRATE, {300, 100});
    crate->showCollideEffect();
    EXPECT_TRUE(crate->getIsRemove());
    KXBox* hanging = place(BOX_HANG_L, {300, 300});
    hanging->showCollideEffect();
    EXPECT_FALSE(hanging->getIsRemove());
    // No running action means that the touch is ignored altogether, not answered with a movement
    // as the bounce stone does below.
    EXPECT_EQ(hanging->getNumberOfRunningActions(), 0u);
    KXBox* stone = place(BOX_BOUNCE_STONE, {300, 100});
    stone->showCollideEffect();
    EXPECT_FALSE(stone->getIsRemove());
    EXPECT_EQ(stone->getNumberOfRunningActions(), 1u);  // "jump", once
    // One second is enough for the jump to finish. It does not repeat, and the stone stays on the
    // road afterwards.
    frames(70);
    EXPECT_EQ(stone->getNumberOfRunningActions(), 0u);
}

TEST_F(KXBoxEffectsTest, ABrickSinksByItsTopInWholeSeconds) {
    struct Case {
        float top;
        float seconds;
    };
    for (const Case& c : {Case{100, 2}, Case{30, 0}, Case{79, 1}}) {
        SCOPED_TRACE(c.top);
        KXBox* brick = place(BOX_BRICK, {300, 0});  // 60 × 40
        // The brick is 40 high and placed by its centre, so its top is at c.top when the centre is
        // 20 lower. For a top of 100 the centre starts at 80, passes 30 after one of its two
        // seconds and ends at -20, with the top at 0.
        brick->setPositionY(c.top - 20);
        brick->showCollideEffect();
        // The first frame only starts the movement's clock. With a duration of 0, as for a top of
        // 30, it already takes the brick to its end, so the halves below are skipped.
        frames(1);
        if (c.seconds > 0) {
            advance(c.seconds / 2);
            EXPECT_NEAR(brick->getPositionY(), c.top - 20 - c.top / 2, 2);
            advance(c.seconds / 2);
        }
        EXPECT_NEAR(brick->getPositionY(), -20, 0.01);
        // A sunken brick is not ended; it stays a live object below the road.
        EXPECT_FALSE(brick->getIsRemove());
    }
}

TEST_F(KXBoxEffectsTest, TheHammerCountsDownAndExplodesAfterTwoAndAHalfSeconds) {
    KXBox* hammer = place(BOX_HAMMER, {300, 100});
    hammer->setAttackValue(1600);
    hammer->showSelfEffect(0);
    frames(1);
    EXPECT_EQ(hammer->getHp(), 20);
    std::vector<std::string> shown;
    // Five samples half a second apart cover the 2.5 seconds and catch the five digits one by one.
    for (int step = 0; step < 5; ++step) {
        advance(0.5f);
        // Up to 2 seconds the hammer must still be there. In the last step both states are
        // accepted, because the explosion may fall on the one frame that is run after the loop.
        EXPECT_FALSE(hammer->getIsRemove() && step < 4) << step;
        collectCountDown(shown);
    }
    // The count-down's clock started on the frame after the idle behaviour did.
    frames(1);
    collectCountDown(shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_TRUE(hammer->getIsRemove());
}

TEST_F(KXBoxEffectsTest, AHammerBrokenFirstNeverExplodes) {
    KXBox* hammer = place(BOX_HAMMER, {300, 100});
    hammer->showSelfEffect(0);
    frames(1);
    advance(1.2f);
    // Broken 1.2 seconds into the count-down. The 2 seconds that follow go past the 2.5 second
    // mark, so a count-down still running would have shown its "0" by then.
    hammer->showBombEffect({});
    advance(2);
    EXPECT_FALSE(hasLabel("0"));
    EXPECT_EQ(hammer->getNumberOfRunningActions(), 0u);
}

TEST_F(KXBoxEffectsTest, TheLightSignStrikesAfterOneAndAHalfSeconds) {
    KXBox* sign = place(BOX_LIGHT_SIGN, {230, 75});
    sign->setAttackValue(300);
    sign->showSelfEffect(0);
    frames(1);
    // The two waits bracket the strike: nothing after 1.4 seconds, done after 1.55.
    advance(1.4f);
    EXPECT_FALSE(sign->getIsRemove());
    advance(0.15f);
    EXPECT_TRUE(sign->getIsRemove());
}

TEST_F(KXBoxEffectsTest, IdleBehavioursByKind) {
    KXBox* bucket = place(BOX_BOMB_BUCKET, {300, 100});
    bucket->showSelfEffect(0);
    KXBox* ice = place(BOX_ICE, {300, 300});
    ice->showSelfEffect(0);
    KXBox* green = place(BOX_GREEN_LIGHT, {300, 200});
    green->showSelfEffect(0);
    KXBox* spinner = place(BOX_HUILI_BULLET, {300, 200});
    spinner->showSelfEffect(0);
    KXBox* rattan = place(BOX_RATTAN, {300, 75});
    rattan->showSelfEffect(0);
    // This frame runs the callbacks, which set the starting state: the bucket half transparent,
    // the ice tilted by 90 degrees. The movements themselves have not advanced yet.
    frames(1);
    EXPECT_EQ(bucket->getOpacity(), 150);
    EXPECT_FLOAT_EQ(ice->getRotation(), 90);
    EXPECT_EQ(rattan->getChildByTag(18)->getNumberOfRunningActions(), 1u);
    // Started by the callback, the behaviours take their first step in the next frame.
    frames(1);
    advance(0.1f);
    EXPECT_LT(bucket->getColor().g, 255);
    advance(0.2f);
    EXPECT_NEAR(ice->getRotation(), 0, 0.01);
    // fmod keeps the sign of its argument, so two full turns are added to make a backward spin
    // positive as well. After 0.3 seconds the spinner must be at a whole number of turns.
    EXPECT_NEAR(std::fmod(spinner->getRotation() + 720, 360.0f), 0, 1);
    // Brings the time to 3.1 seconds, by which the green light has faded out and ended itself.
    advance(2.8f);
    EXPECT_TRUE(green->getIsRemove());
    EXPECT_EQ(green->getOpacity(), 0);
}

TEST_F(KXBoxEffectsTest, AKnockedBackEnemyPlaneLosesItsTrail) {
    KXBox* plane = place(BOX_ENEMY_PLANE, {600, 200});
    KXBox* ball = place(BOX_LIGHT_BALL, {600, 200});
    const std::size_t ballChildren = ball->getChildrenCount();
    plane->showBeHitEffect();
    ball->showBeHitEffect();
    EXPECT_EQ(plane->getChildByTag(9), nullptr);
    // Only the plane gives up a child when hit. The light ball goes through the same call and
    // keeps all of its own.
    EXPECT_EQ(ball->getChildrenCount(), ballChildren);
}

// What the map's pool takes from a box on both of its pooling paths.
TEST_F(KXBoxEffectsTest, ThePoolCleanUpStopsFlightAndClearsTheFlags) {
    KXBox* coin = place(BOX_COIN, {300, 200});
    // Gives the clean-up something of each sort to undo: a flight with its target and schedule,
    // the coin flag and an idle behaviour.
    coin->flyToAim(hero(), 1000);
    coin->setIsGiveCoin(true);
    coin->showSelfEffect(1);
    coin->prepareForPool();
    EXPECT_EQ(coin->getAimNode(), nullptr);
    EXPECT_FALSE(coin->getIsFlyToDie());
    EXPECT_FALSE(coin->getIsGiveCoin());
    EXPECT_FALSE(coin->getIsRemove());
    EXPECT_FALSE(coin->isScheduled(&KXBox::updateForMoveToAim));
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    const Vec2 at = coin->getPosition();
    // A schedule or action that survived the clean-up would move the coin within these frames.
    frames(10);
    EXPECT_EQ(coin->getPosition(), at);
}

TEST_F(KXBoxEffectsTest, AGiftThatLandsOnTheRoadHomesInOnTheHero) {
    // The road is the run's own, so the test looks for a piece that reaches well past x 400 on
    // both sides, where the gift will fall.
    KXBox* road = nullptr;
    for (KXBox* box : *map()->getBoxArray())
        if (box->getType() == BOX_ROAD && box->getLeftPos().x < 300 && box->getRightPos().x > 500) road = box;
    ASSERT_NE(road, nullptr);
    KXBox* gift = place(BOX_GIFT_GOLD, {400, 300});
    gift->setIsIgnoreGravity(false);
    gift->setIsIgnoreBarrier(false);
    // Waits at most two seconds and stops on the frame in which the flight begins, so the speed
    // below is still the 900 that the leap has just set.
    for (int i = 0; i < 140 && !gift->getIsFlyToDie(); ++i)
        frames(1);
    EXPECT_TRUE(gift->getIsFlyToDie());
    EXPECT_EQ(gift->getAimNode(), hero());
    EXPECT_FLOAT_EQ(gift->getFlyToAimSpeed(), 1000);
    EXPECT_FLOAT_EQ(gift->getSpeed(), 900);
}

// The hazards' strikes on the hero go through his beHit.
TEST_F(KXBoxEffectsTest, HazardsStrikeTheHero) {
    calmHero();
    hero()->setHpMax(1000);
    hero()->setHp(1000);
    hero()->setIsInProtected(false);
    KXBox* bucket = place(BOX_BOMB_BUCKET, {300, 100});
    bucket->showBombEffect({});
    // No attack value was set on the bucket, so the 100 points lost are its own damage.
    EXPECT_EQ(hero()->getHp(), 900);

    struct Case {
        float dx;
        float heroY;
        bool struck;
    };
    // The light reaches less than 50 points to either side of the sign and strikes a hero below
    // height 280; both limits are exclusive, as 49 against 50 and 279 against 280 show.
    for (const Case& c :
         {Case{49, 100, true}, Case{-49, 279, true}, Case{50, 100, false}, Case{0, 280, false}}) {
        SCOPED_TRACE(c.dx);
        hero()->setHp(1000);
        // Full hit points and no protection before each strike, so that no row depends on what the
        // one before did to the hero.
        hero()->setIsInProtected(false);
        KXBox* sign = place(BOX_LIGHT_SIGN, {300, 75});
        sign->setAttackValue(300);
        hero()->setPosition(300 + c.dx, c.heroY);
        sign->showLightAttack();
        EXPECT_EQ(hero()->getHp(), c.struck ? 700 : 1000);
        // The sign ends whether or not it struck.
        EXPECT_TRUE(sign->getIsRemove());
    }

    hero()->setHp(1000);
    hero()->setIsInProtected(false);
    // The hero still stands at (300, 280) from the last row, 400 points to the left, and is struck
    // all the same: the explosion reaches much further than the light.
    KXBox* hammer = place(BOX_HAMMER, {700, 100});
    hammer->setAttackValue(400);
    hammer->boxHarmmerBomb();
    EXPECT_EQ(hero()->getHp(), 600);
    EXPECT_TRUE(hammer->getIsRemove());
}

}  // namespace
