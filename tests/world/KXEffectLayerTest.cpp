// The effect layer: its particle pools and the bursts that take from them, the
// hit animations, the floating labels, the banner, the wind and the effects that
// ride with the road.

#include "world/KXEffectLayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EffectLayerFixture.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/LabelBMFont.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/Sprite.h"
#include "world/KXEffectLayerTables.h"

namespace {

using stage::Vec2;
using worldtest::EffectLayerFixture;

// Puts a real effect layer under the fixture's control layer and registers it with the mediator.
// The control layer holds it as a child, so the plain pointer is valid as long as that parent
// keeps it. Its z order and tag of 100 match those it has in a run.
class KXEffectLayerTest : public EffectLayerFixture {
protected:
    void SetUp() override {
        EffectLayerFixture::SetUp();
        effects = KXEffectLayer::create();
        controlLayer->addChild(effects, 100, 100);
        KXGameMediator::sharedMediator()->setEffectLayer(effects);
    }

    // The bursts in flight: particle-list file -> systems playing.
    std::map<std::string, int> burstsPlaying() const {
        // Counts the particle systems that are children of the effect layer now. Idle systems have
        // no parent, so they do not appear, and a file with nothing in flight has no entry. The z
        // order is checked on the way, so each test that uses this also checks that bursts are
        // drawn at 50.
        std::map<std::string, int> files;
        for (stage::Node* child : effects->getChildren()) {
            auto* system = dynamic_cast<stage::ParticleSystem*>(child);
            if (system == nullptr) continue;
            EXPECT_EQ(system->getLocalZOrder(), 50);
            ++files[system->getListFile()];
        }
        return files;
    }

    // Keeps the order of the children, on which the tests rely when they take the first or second
    // sprite as the one started first. Only direct children are looked at, not sprites beneath
    // them.
    static std::vector<stage::Sprite*> spritesOf(const stage::Node* layer) {
        std::vector<stage::Sprite*> sprites;
        for (stage::Node* child : layer->getChildren())
            if (auto* sprite = dynamic_cast<stage::Sprite*>(child)) sprites.push_back(sprite);
        return sprites;
    }

    // Labels are the effect layer's own children besides the two sub-layers and the bursts.
    std::vector<stage::Node*> labels() const {
        std::vector<stage::Node*> found;
        for (stage::Node* child : effects->getChildren())
            if (dynamic_cast<stage::LabelBMFont*>(child) || dynamic_cast<stage::LabelAtlas*>(child))
                found.push_back(child);
        return found;
    }

    // Adds up the sprites of both sub-layers and the labels. Particle bursts are not included and
    // neither is the wind; tests that need the bursts gone ask burstsPlaying() as well.
    std::size_t effectsInFlight() const {
        return effects->getLowerEffectLayer()->getChildrenCount() +
               effects->getUpperEffectLayer()->getChildrenCount() + labels().size();
    }

    KXEffectLayer* effects = nullptr;
};

// A system waiting in its pool is stopped and has no parent, which is how the layer can attach it
// later. Auto-removal must be set on each one, since that is what detaches it at the end of a
// burst and makes it free again.
TEST_F(KXEffectLayerTest, BuildsEveryPoolStoppedAndCappedAndTheWindBesideIt) {
    for (int i = 0; i < kParticlePoolCount; ++i) {
        SCOPED_TRACE(kParticlePoolTable[i].file);
        KXEffectLayer::ParticlePool* pool = effects->getParticlePool(i);
        ASSERT_NE(pool, nullptr);
        ASSERT_EQ(pool->count(), static_cast<std::size_t>(kParticlePoolTable[i].count));
        for (stage::ParticleSystem* system : *pool) {
            EXPECT_EQ(system->getListFile(), kParticlePoolTable[i].file);
            EXPECT_EQ(system->getParent(), nullptr);
            EXPECT_FALSE(system->isActive());
            EXPECT_TRUE(system->isAutoRemoveOnFinish());
            EXPECT_LE(system->getEmissionRate(), 80.0f);
        }
    }
    // The one list that emits 200 a second is brought down to 80; slower ones keep their rate.
    EXPECT_FLOAT_EQ(effects->getParticlePool(15)->first()->getEmissionRate(), 80.0f);
    EXPECT_LT(effects->getParticlePool(0)->first()->getEmissionRate(), 80.0f);

    stage::ParticleSystem* wind = effects->getWind();
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->getListFile(), "lz/lz_szspeed.plist");
    // The wind hangs on the control layer and not on the effect layer. Its z order of 999 is
    // therefore compared with the effect layer's 100, and it is drawn above all that the effect
    // layer holds.
    EXPECT_EQ(wind->getParent(), controlLayer);
    EXPECT_EQ(wind->getLocalZOrder(), 999);
    EXPECT_FLOAT_EQ(wind->getRotation(), -90);
    EXPECT_EQ(wind->getPosition(), Vec2(750, 240));
    EXPECT_FALSE(wind->isActive());

    // The two effect layers come first, the lower one below the upper one.
    ASSERT_GE(effects->getChildrenCount(), 2u);
    EXPECT_EQ(effects->getChildren()[0], effects->getLowerEffectLayer());
    EXPECT_EQ(effects->getChildren()[1], effects->getUpperEffectLayer());
}

// A burst takes one system from each pool of its kind, and a pool with none free is passed over
// without stopping the others. For gold the pools hold 3 and 2 systems: three fires give 3 and 2,
// and five fires still give 3 and 2. Kinds without a burst of their own fall back to dark smoke,
// whose pool of 3 also limits four fires to three.
TEST_F(KXEffectLayerTest, BurstsTakeFreeSystemsAndSkipExhaustedPools) {
    const std::string gold1 = "lz/gold1.plist", gold2 = "lz/gold2.plist", dark = "lz/dark_smoke.plist";
    struct Case {
        const char* what;
        int kind;
        int fires;  // all within the first burst
        std::map<std::string, int> playing;
    } cases[] = {
        {"glass: its pool holds one system", PARTICLE_GLASS, 2, {{"lz/glassbreak.plist", 1}}},
        {"eat gold: four pools at once",
         PARTICLE_EAT_GOLD,
         1,
         {{"lz/eatgolda1.plist", 1},
          {"lz/eatgolda2.plist", 1},
          {"lz/eatgolda3.plist", 1},
          {"lz/eatgolda4.plist", 1}}},
        {"gold: pool 11 runs out first, pool 10 still fires", PARTICLE_GOLD, 3, {{gold1, 3}, {gold2, 2}}},
        {"gold: both pools exhausted", PARTICLE_GOLD, 5, {{gold1, 3}, {gold2, 2}}},
        {"kind 3 has no burst of its own", 3, 1, {{dark, 1}}},
        {"an unknown kind gives dark smoke", 99, 1, {{dark, 1}}},
        {"a negative kind gives dark smoke", -1, 4, {{dark, 3}}},
        {"stone", PARTICLE_STONE, 1, {{"lz/stonebreak.plist", 1}, {"lz/stonebreak2.plist", 1}}},
        {"112", PARTICLE_112, 1, {{"lz/112.plist", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.fires; ++i)
            effects->playAnimateForBomb(Vec2(300, 200), c.kind);
        // The fires of a case all happen before time moves on, so none of their systems can finish
        // and be reused in between. The five frames then let the systems emit something.
        stepFrames(5);
        EXPECT_EQ(burstsPlaying(), c.playing);
        for (const auto& [file, count] : c.playing) {
            (void)count;
            // The count alone would pass for a system that was attached but not placed or started,
            // so position and emitted particles are checked for each one in flight.
            for (stage::Node* child : effects->getChildren()) {
                auto* system = dynamic_cast<stage::ParticleSystem*>(child);
                if (system == nullptr || system->getListFile() != file) continue;
                EXPECT_EQ(system->getPosition(), Vec2(300, 200));
                EXPECT_GT(system->getEmittedCount(), 0u);
            }
        }
        // Every burst ends by itself and hands its system back; no pool grew.
        advance(2.0f);
        // Also the precondition of the next case: it counts on full pools, which it has only if
        // each system was handed back here.
        EXPECT_TRUE(burstsPlaying().empty());
        for (int i = 0; i < kParticlePoolCount; ++i)
            EXPECT_EQ(effects->getParticlePool(i)->count(),
                      static_cast<std::size_t>(kParticlePoolTable[i].count));
    }
}

TEST_F(KXEffectLayerTest, AGrowingTakeAddsOneSystemOnlyWhenAFileIsGiven) {
    // Pool 8 is the glass pool with its single system, so one take is enough to exhaust it.
    // Without a file the second take gives null; with one it gives a new system, and the pool has
    // grown to 2. A missing pool gives null even when a file is named.
    KXEffectLayer::ParticlePool* glass = effects->getParticlePool(8);
    stage::ParticleSystem* first = effects->getParticleFromArray(glass, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), effects);
    EXPECT_EQ(effects->getParticleFromArray(glass, nullptr), nullptr);

    stage::ParticleSystem* grown = effects->getParticleFromArray(glass, "lz/glassbreak.plist");
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_EQ(glass->count(), 2u);
    EXPECT_EQ(grown->getLocalZOrder(), 50);
    EXPECT_TRUE(grown->isAutoRemoveOnFinish());
    EXPECT_EQ(effects->getParticleFromArray(nullptr, "lz/glassbreak.plist"), nullptr);
}

TEST_F(KXEffectLayerTest, EveryHitAnimationPlaysOnItsLayerAndRemovesItself) {
    // Upper: the kinds that stand above the others (bursts from below, beams, hands).
    const std::vector<int> upper = {BOMB_UP,
                                    BOMB_SPIKES_UP,
                                    BOMB_BOSS_HAND,
                                    BOMB_BATTLEAX_HIT,
                                    BOMB_BATTLEAX_HIT_LATE,
                                    BOMB_BATTLEAX_LIGHT,
                                    BOMB_STAR_HAND_OVER};
    // Runs through the whole table, so a kind added to it is tested too. It is expected on the
    // lower layer unless it is put in the list above.
    for (int kind = 0; kind < kBombSpriteKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const bool onUpper = std::find(upper.begin(), upper.end(), kind) != upper.end();
        stage::Node* layer = onUpper ? effects->getUpperEffectLayer() : effects->getLowerEffectLayer();
        effects->playAnimateForBombSprite(Vec2(300, 200), kind, Vec2(500, 200), 0.1f);
        // The beam is made of two sprites, a head and a foot; the other kinds have one.
        const std::size_t expected = kind == BOMB_FTBZ ? 2 : 1;
        ASSERT_EQ(spritesOf(layer).size(), expected);
        // The total equals the count on the expected layer, so nothing was put on the other one.
        EXPECT_EQ(effectsInFlight(), expected);
        EXPECT_EQ(spritesOf(layer)[0]->getPosition(), Vec2(300, 200));
        EXPECT_TRUE(showsFrame(spritesOf(layer)[0], kBombSpriteTable[kind].frame));
        firstStep();
        // Every effect animation lasts under a second (after the delay of the late ones).
        advance(1.2f);
        EXPECT_EQ(effectsInFlight(), 0u);
        // An animation that moves with the road must also leave the scrolling list when it removes
        // itself, or the list would still hold a sprite that has left its layer.
        EXPECT_EQ(effects->getScrollingEffectCount(), 0u);
    }
    // Values on both sides of the table, with 18 right after its last kind: they draw nothing at
    // all, unlike the bursts, where an unknown kind gives dark smoke.
    for (int kind : {-1, 18, 1000}) {
        effects->playAnimateForBombSprite(Vec2(300, 200), kind, Vec2(), 0);
        EXPECT_EQ(effectsInFlight(), 0u) << kind;
    }
    EXPECT_FALSE(logged("Invalid spriteFrameName"));
    EXPECT_FALSE(logged("no animation named"));
}

TEST_F(KXEffectLayerTest, EnemyHitsDrawTheirAnimationFirstAndTheirScaleSecond) {
    struct Case {
        double animationDraw;
        double scaleDraw;
        const char* firstFrame;
        float scale;
    } cases[] = {
        {0.6, 0.25, "npc_bomb_3_1.png", 0.9f},
        {0.0, 0.0, "npc_bomb_1_1.png", 0.8f},
        {0.999, 0.999, "npc_bomb_4_1.png", 1.1996f},
        {0.25, 0.5, "npc_bomb_2_1.png", 1.0f},
    };
    // The first draw picks one of four animations in equal quarters: 0.6 falls in the third, and
    // 0.25 is already in the second. The second draw gives the scale 0.8 + 0.4 * draw, so 0.25
    // makes 0.9 and 0.999 makes 1.1996. In the first case the exchanged order would give the
    // second animation at scale 1.04.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstFrame);
        stage::GameRandom::get().pushScriptedUnit(c.animationDraw);
        stage::GameRandom::get().pushScriptedUnit(c.scaleDraw);
        effects->playAnimateForBombSprite(Vec2(300, 200), BOMB_NPC, Vec2(), 0);
        // Both scripted values must be used up. One left over would be taken by the next case as
        // its first draw.
        EXPECT_EQ(stage::GameRandom::get().scriptedLeft(), 0u);
        stage::Sprite* sprite = spritesOf(effects->getLowerEffectLayer()).at(0);
        EXPECT_NEAR(sprite->getScaleX(), c.scale, 1e-3);
        EXPECT_NEAR(sprite->getScaleY(), c.scale, 1e-3);
        firstStep();
        EXPECT_TRUE(showsFrame(sprite, c.firstFrame));
        // Lets the sprite remove itself, so that the first sprite found in the next case is that
        // case's own.
        advance(1.0f);
    }
}

TEST_F(KXEffectLayerTest, TimedSpriteEffectsFollowTheirMotion) {
    // A late battle-axe hit stays hidden for its delay, then shows and animates.
    effects->playAnimateForBombSprite(Vec2(300, 200), BOMB_BATTLEAX_HIT_LATE, Vec2(), 0.3f);
    firstStep();
    stage::Sprite* late = spritesOf(effects->getUpperEffectLayer()).at(0);
    // Anchored at the middle of its lower edge, so the given point is where the animation stands
    // and not its centre.
    EXPECT_EQ(late->getAnchorPoint(), Vec2(0.5f, 0));
    advance(0.28f);
    EXPECT_FALSE(late->isVisible());
    advance(0.04f);
    EXPECT_TRUE(late->isVisible());
    advance(1.0f);
    EXPECT_EQ(effectsInFlight(), 0u);

    // A level-up rises 50 points in 0.4 s, then fades out in 0.5 s.
    effects->playAnimateForBombSprite(Vec2(300, 200), BOMB_LEVEL_UP, Vec2(), 0);
    stage::Sprite* levelUp = spritesOf(effects->getLowerEffectLayer()).at(0);
    firstStep();
    advance(0.4f);
    EXPECT_NEAR(levelUp->getPositionY(), 250, 0.5);
    EXPECT_EQ(levelUp->getOpacity(), 255);
    // At this point 0.45 s of the 0.5 s fade have passed, which leaves about a tenth of 255, or
    // 26. The limit of 60 allows for a few frames of difference.
    advance(0.45f);
    EXPECT_LT(levelUp->getOpacity(), 60);
    advance(0.07f);
    EXPECT_EQ(effectsInFlight(), 0u);

    // The beam's head travels from the first point to the second after the delay;
    // its foot shows at the second point when the head arrives, for 0.05 s.
    effects->playAnimateForBombSprite(Vec2(100, 150), BOMB_FTBZ, Vec2(400, 150), 0.2f);
    firstStep();
    std::vector<stage::Sprite*> beam = spritesOf(effects->getLowerEffectLayer());
    ASSERT_EQ(beam.size(), 2u);
    stage::Sprite* head = beam[0];
    stage::Sprite* foot = beam[1];
    EXPECT_FLOAT_EQ(head->getScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(head->getScaleY(), 4.5f);
    EXPECT_FLOAT_EQ(foot->getScaleY(), 4.5f);
    EXPECT_EQ(foot->getPosition(), Vec2(400, 150));
    EXPECT_TRUE(showsFrame(foot, "b_eff_h_ftbzX.png"));
    EXPECT_FALSE(foot->isVisible());
    // The delay has just run out and the head is still at its start. After 0.13 s more it has made
    // its way and is gone, leaving the foot visible alone.
    advance(0.2f);
    EXPECT_NEAR(head->getPositionX(), 100, 1);
    advance(0.13f);
    EXPECT_EQ(spritesOf(effects->getLowerEffectLayer()), std::vector<stage::Sprite*>{foot});
    EXPECT_TRUE(foot->isVisible());
    advance(0.06f);
    EXPECT_EQ(effectsInFlight(), 0u);
}

// Three effects side by side: the streak and the light attack ride with the road, the plain attack
// stays where it was put. At 5 points a frame, four frames take the first two from 300 to 280 and
// from 500 to 480, while the third remains at 600.
TEST_F(KXEffectLayerTest, RoadEffectsMoveWithTheRoadAndStandWhileTheMapIsStopped) {
    effects->playAnimateForBombSprite(Vec2(300, 200), BOMB_STREAK, Vec2(), 0);
    effects->playAnimateForBombSprite(Vec2(500, 120), BOMB_LIGHT_ATTACK, Vec2(), 0);
    effects->playAnimateForBombSprite(Vec2(600, 120), BOMB_ATTACK, Vec2(), 0);
    std::vector<stage::Sprite*> lower = spritesOf(effects->getLowerEffectLayer());
    ASSERT_EQ(lower.size(), 3u);
    stage::Sprite* streak = lower[0];
    EXPECT_EQ(streak->getColor(), (stage::Color3B{255, 0, 0}));
    EXPECT_EQ(streak->getOpacity(), 200);
    EXPECT_FLOAT_EQ(streak->getScale(), 1.3f);
    EXPECT_EQ(effects->getScrollingEffectCount(), 2u);

    map->gapPerFrame = 5;
    stepFrames(4);
    EXPECT_FLOAT_EQ(streak->getPositionX(), 280);
    EXPECT_FLOAT_EQ(lower[1]->getPositionX(), 480);
    EXPECT_FLOAT_EQ(lower[2]->getPositionX(), 600);
    EXPECT_FLOAT_EQ(streak->getPositionY(), 200);

    // The gap per frame is still 5, so it is the stop flag alone that holds the effects in place.
    map->setIsMapStop(true);
    stepFrames(4);
    EXPECT_FLOAT_EQ(streak->getPositionX(), 280);
    EXPECT_FLOAT_EQ(lower[1]->getPositionX(), 480);

    // Each leaves the scrolling list as it removes itself.
    map->setIsMapStop(false);
    advance(0.3f);
    EXPECT_TRUE(spritesOf(effects->getLowerEffectLayer()).empty());
    EXPECT_EQ(effects->getScrollingEffectCount(), 0u);
}

TEST_F(KXEffectLayerTest, FloatingLabelsJumpOrPulseAndRemoveThemselves) {
    struct Case {
        int kind;
        const char* text;
        bool bitmapFont;
        const char* face;  // font or atlas picture
        float scale;
        Vec2 endOfJump;  // at 0.5 s
        float lifetime;
    } cases[] = {
        {LABEL_NPC_DAMAGE,
         "123",
         true,
         "font/stage-scene-control-panel-font-blue.fnt",
         0.7f,
         {160, 200},
         0.6f},
        {LABEL_HERO_DAMAGE,
         "-45",
         true,
         "font/stage-scene-control-panel-font-blue.fnt",
         0.7f,
         {40, 200},
         0.6f},
        {LABEL_COUNT_DOWN, "3", true, "font/stage-scene-control-panel-font-red.fnt", 0.7f, {100, 200}, 0.6f},
        {LABEL_TIME_PLUS, "/10", false, "game/hero.png", 1.0f, {100, 200}, 1.35f},
        {LABEL_GIFT, "20", false, "game/hero.png", 1.0f, {100, 200}, 0.6f},
        {LABEL_GOLD, "50", false, "game/hero.png", 1.0f, {100, 200}, 0.6f},
    };
    // The kinds differ in font and in motion: damage to an enemy jumps 60 points to the right and
    // damage to the hero 60 to the left, while the rest end where they began.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        effects->showLabelBMFont(c.kind, Vec2(100, 200), c.text);
        firstStep();
        ASSERT_EQ(labels().size(), 1u);
        stage::Node* label = labels()[0];
        EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
        if (c.bitmapFont) {
            auto* font = dynamic_cast<stage::LabelBMFont*>(label);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->getFntFile(), c.face);
            EXPECT_EQ(font->getString(), c.text);
            EXPECT_EQ(font->getAlignment(), stage::TextHAlignment::Left);
        } else {
            auto* atlas = dynamic_cast<stage::LabelAtlas*>(label);
            ASSERT_NE(atlas, nullptr);
            EXPECT_EQ(atlas->getCharMapFile(), c.face);
            EXPECT_EQ(atlas->getString(), c.text);
            EXPECT_EQ(atlas->getItemWidth(), 19);
            EXPECT_EQ(atlas->getItemHeight(), 21);
            // The characters of the picture are counted from '.', so '/' is its second cell and
            // the digits follow from the third. A text such as "/10" depends on this order.
            EXPECT_EQ(atlas->getStartChar(), '.');
        }
        // Only the gold label carries the coin, to the left of its number.
        ASSERT_EQ(label->getChildrenCount(), c.kind == LABEL_GOLD ? 1u : 0u);
        if (c.kind == LABEL_GOLD) {
            stage::Node* coin = label->getChildren()[0];
            // The coin's centre lies half its width left of the label's edge, so the coin ends
            // where the number begins, at half the label's height.
            EXPECT_EQ(coin->getPosition(),
                      Vec2(-coin->getContentSize().width / 2, label->getContentSize().height / 2));
        }
        advance(0.5f);
        EXPECT_NEAR(label->getPositionX(), c.endOfJump.x, 0.01);
        EXPECT_NEAR(label->getPositionY(), c.endOfJump.y, 0.01);
        // Stops two frames short of the lifetime, where the label must still be there, and then
        // goes one frame beyond it. This ties the removal to the lifetime without asking for an
        // exact frame.
        advance(c.lifetime - 0.5f - 2 * kFrame);
        EXPECT_EQ(labels().size(), 1u);
        stepFrames(3);
        EXPECT_TRUE(labels().empty());
    }
    for (int kind : {0, 7, -1}) {
        effects->showLabelBMFont(kind, Vec2(100, 200), "1");
        EXPECT_EQ(effectsInFlight(), 0u) << kind;
    }
    EXPECT_FALSE(logged("cannot"));
}

// The scale goes up to 1.2 at 0.2 s and is back at 1.0 at 0.4 s, by when the label is fully
// opaque. At 1.1 s of its 1.35 s it is on its way out, so the opacity has dropped.
TEST_F(KXEffectLayerTest, TheTimeLabelFadesInAndPulses) {
    effects->showLabelBMFont(LABEL_TIME_PLUS, Vec2(100, 200), "/5");
    firstStep();
    stage::Node* label = labels().at(0);
    advance(0.2f);
    EXPECT_NEAR(label->getScale(), 1.2f, 0.01);
    advance(0.2f);
    EXPECT_NEAR(label->getScale(), 1.0f, 0.01);
    EXPECT_EQ(label->getOpacity(), 255);
    advance(0.7f);
    EXPECT_LT(label->getOpacity(), 160);
}

TEST_F(KXEffectLayerTest, TheWinBannerCrossesFromLeftToRight) {
    struct Case {
        int kind;
        const char* frame;
    } cases[] = {{0, "game_jsby_1.png"}, {1, "game_jsby_1.png"}, {4, "game_jsby_4.png"},
                 {7, "game_jsby_7.png"}, {9, "game_jsby_7.png"}, {-3, "game_jsby_1.png"}};
    // Kinds are held to the range 1 to 7: 0 and -3 show the first picture, 9 the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        effects->showWinEffect(c.kind);
        firstStep();
        std::vector<stage::Sprite*> lower = spritesOf(effects->getLowerEffectLayer());
        ASSERT_EQ(lower.size(), 1u);
        stage::Sprite* banner = lower[0];
        EXPECT_TRUE(showsFrame(banner, c.frame));
        const float w = banner->getContentSize().width;
        EXPECT_EQ(banner->getPosition(), Vec2(-w / 2, 240));
        // The banner waits 0.5 s out of sight on the left, reaches the centre at 0.9 s, stands
        // there until 1.5 s and is gone at 1.9 s. The last look, two frames before the end, finds
        // it more than half its width beyond the centre.
        advance(0.5f);
        EXPECT_NEAR(banner->getPositionX(), -w / 2, 0.5);
        advance(0.4f);
        EXPECT_EQ(banner->getPosition(), Vec2(400, 240));
        advance(0.6f);
        EXPECT_EQ(banner->getPosition(), Vec2(400, 240));
        advance(0.4f - 2 * kFrame);
        EXPECT_GT(banner->getPositionX(), 400 + w / 2);
        stepFrames(3);
        EXPECT_TRUE(spritesOf(effects->getLowerEffectLayer()).empty());
    }
}

TEST_F(KXEffectLayerTest, TheWindStartsAndStopsOnRequest) {
    stage::ParticleSystem* wind = effects->getWind();
    effects->showWindEffect();
    stepFrames(10);
    EXPECT_TRUE(wind->isActive());
    EXPECT_GT(wind->getParticleCount(), 0u);
    effects->hideWindEffect();
    // Stopping ends the emission, not the particles already in the air, so inactive and empty are
    // checked at different times. The system must keep its parent after running dry, as the same
    // one is started again below.
    EXPECT_FALSE(wind->isActive());
    // Its particles fade out by themselves; the system stays for the next ride.
    advance(1.0f);
    EXPECT_EQ(wind->getParticleCount(), 0u);
    EXPECT_EQ(wind->getParent(), controlLayer);
    effects->showWindEffect();
    stepFrames(2);
    EXPECT_TRUE(wind->isActive());
}

// One burst and one sprite effect are started, because particle systems and actions are moved on
// separately and the freeze has to hold both.
TEST_F(KXEffectLayerTest, AFrozenRunHoldsEveryEffectAndTheBuildRunsOnce) {
    effects->playAnimateForBomb(Vec2(300, 200), PARTICLE_SMOKE);
    effects->playAnimateForBombSprite(Vec2(300, 200), BOMB_LEVEL_UP, Vec2(), 0);
    stepFrames(2);
    stage::Sprite* levelUp = spritesOf(effects->getLowerEffectLayer()).at(0);
    const float y = levelUp->getPositionY();

    // The control layer's freeze runs the leave handlers below it, its unfreeze the enter handlers.
    controlLayer->onExit();
    // Longer than either effect lasts: the level-up takes 0.9 s and bursts are over within 2 s.
    // Without the freeze both would be gone by now.
    advance(3.0f);
    EXPECT_FLOAT_EQ(levelUp->getPositionY(), y);
    EXPECT_EQ(burstsPlaying().size(), 1u);
    controlLayer->onEnter();
    controlLayer->onEnterTransitionDidFinish();
    // The enter handlers have run a second time. If the layer filled its pools on each entry, the
    // counts would now exceed those of the table.
    for (int i = 0; i < kParticlePoolCount; ++i)
        EXPECT_EQ(effects->getParticlePool(i)->count(),
                  static_cast<std::size_t>(kParticlePoolTable[i].count));
    // The held effects go on from where they stood and still remove themselves, so a freeze leaves
    // nothing behind on the layer.
    advance(2.0f);
    EXPECT_EQ(effectsInFlight(), 0u);
    EXPECT_TRUE(burstsPlaying().empty());
}

}  // namespace
