// The level's shots: added at their kind's speed, flown with the road, dropped
// when they leave play, their hits on road objects, enemies and the hero, and
// the shots bound to an enemy that leaves play.

#include <gtest/gtest.h>

#include "KXMapLayerFightFixture.h"
#include "world/KXMapLayerFightTables.h"

namespace {

using mapfight::MapFightFixture;

class KXMapLayerFightShotTest : public MapFightFixture {
protected:
    void SetUp() override {
        MapFightFixture::SetUp();
        startRun();
        frames(1);
        // The road stands: only the shots' own speed moves them.
        map()->setIsMapStop(true);
    }

    static KXBox* shotAt(int kind, const stage::Vec2& pos, int attack) {
        KXBox* shot = map()->addBullet(kind, pos);
        if (shot != nullptr) shot->setAttackValue(attack);
        return shot;
    }

    // An enemy that stands where it is put: it neither rides the road nor walks.
    static KXNpc* standingEnemy(const stage::Vec2& pos) {
        KXNpc* npc = map()->addNpc(pos, NPC_BOSS_MOB);
        if (npc == nullptr) return nullptr;
        npc->setSpeedScale(0);
        npc->setIsAutoMove(false);
        npc->setIsAutoAttack(false);
        return npc;
    }

    // A crate placed as the road's placeholders are.
    static KXBox* crateAt(const stage::Vec2& pos) {
        KXBox* crate = map()->createBoxWithType(BOX_CRATE);
        crate->setPosition(pos);
        map()->getBoxBatchNode()->addChild(crate, 15);
        return crate;
    }

    static stage::Rect around(const stage::Vec2& pos) { return stage::Rect(pos.x - 5, pos.y - 5, 10, 10); }
};

TEST_F(KXMapLayerFightShotTest, AShotOfEachKindTakesItsKindsSpeedAndSide) {
    for (const BulletSpeedEntry& row : bulletSpeedScaleTable) {
        SCOPED_TRACE(row.boxType);
        // Stated: shots are made new, the kind's prebuilt pool stays as it is.
        const std::size_t pooled = map()->getBoxFreeArray(row.boxType)->count();
        KXBox* shot = map()->addBullet(row.boxType, stage::Vec2(400, 200));
        EXPECT_EQ(map()->getBoxFreeArray(row.boxType)->count(), pooled);
        if (KXBox::getTypeName(row.boxType) == nullptr) {
            // The two kinds without a picture are never built.
            EXPECT_EQ(shot, nullptr);
            continue;
        }
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(map()->getBulletArray()->contains(shot));
        EXPECT_FALSE(map()->getBoxArray()->contains(shot));
        EXPECT_EQ(shot->getParent(), map()->getBoxBatchNode());
        EXPECT_EQ(shot->getLocalZOrder(), 100);
        EXPECT_EQ(shot->getPosition(), stage::Vec2(400, 200));
        EXPECT_FLOAT_EQ(shot->getSpeedScale(), row.speedScale);
        EXPECT_EQ(shot->getAttackAim(), row.boxType <= BOX_RESERVED_48 ? 0 : 1);
    }
    // No shot of a kind that is none.
    for (int kind : {static_cast<int>(BOX_RESERVED_43), BOX_RESERVED_57 + 1, -1}) {
        clearLog();
        EXPECT_EQ(map()->addBullet(kind, stage::Vec2(400, 200)), nullptr) << kind;
        EXPECT_TRUE(logged("no shot kind")) << kind;
    }
}

TEST_F(KXMapLayerFightShotTest, ShotsFlyAtTheirOwnSpeedAndLeaveWhenTheyLeavePlay) {
    KXBox* planeShot = map()->addBullet(BOX_PLANE_BULLET, stage::Vec2(100, 300));
    KXBox* dart = map()->addBullet(BOX_DART, stage::Vec2(400, 400));
    ASSERT_NE(planeShot, nullptr);
    ASSERT_NE(dart, nullptr);
    frames(1);
    EXPECT_NEAR(planeShot->getPositionX(), 100 + 1800 * kFrame, 1e-3);
    EXPECT_NEAR(dart->getPositionX(), 400 - 480 * kFrame, 1e-3);

    // Also on a running road, the road's scroll comes on top.
    map()->setIsMapStop(false);
    const float gap = map()->updateMoveGapWithHeroState(kFrame);
    const float x = planeShot->getPositionX();
    frames(1);
    EXPECT_NEAR(planeShot->getPositionX(), x + 1800 * kFrame - gap, 1e-3);
    map()->setIsMapStop(true);

    // A shot leaves on the side it flies to: a SpeedScale of -1 or less at the right edge.
    struct Case {
        float speedScale;
        float rightEdge;  // before the frame's flight
        bool leaves;
    };
    for (const Case& c : {Case{-2, 800, true}, Case{0, 800, false}, Case{0, 0, true}, Case{-2, 0, false}}) {
        SCOPED_TRACE(c.speedScale * 1000 + c.rightEdge);
        const stage::RefPtr<KXBox> shot(map()->addBullet(BOX_PET_WHEEL, stage::Vec2()));
        ASSERT_TRUE(shot);
        shot->setSpeedScale(c.speedScale);
        shot->setPosition(c.rightEdge - shot->getContentSize().width / 2, 460);
        frames(1);
        EXPECT_EQ(map()->getBulletArray()->contains(shot.get()), !c.leaves);
        EXPECT_EQ(shot->getParent() == nullptr, c.leaves);
        shot->remove();
        frames(1);
    }
}

TEST_F(KXMapLayerFightShotTest, AWarnedEnemyPlaneComesAtTheWarningsHeight) {
    const std::size_t shots = map()->getBulletArray()->count();
    const double warned = sinceStart;
    map()->showSpecialHit(stage::Vec2(123, 200));
    stage::Sprite* warning = childShowing(map()->getBoxBatchNode(), "PPlane11.png");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getPosition(), stage::Vec2(400, 200));
    EXPECT_EQ(warning->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(effectPlays("sound/plane.ogg"), 1);

    while (map()->getBulletArray()->count() == shots && sinceStart < warned + 2.5)
        frames(1);
    EXPECT_NEAR(sinceStart - warned, 1.8, 2 * kFrame);
    ASSERT_EQ(map()->getBulletArray()->count(), shots + 1);
    KXBox* plane = map()->getBulletArray()->last();
    EXPECT_EQ(plane->getType(), BOX_ENEMY_PLANE);
    EXPECT_EQ(plane->getAttackValue(), 1);
    EXPECT_EQ(plane->getAttackAim(), 1);
    EXPECT_FLOAT_EQ(plane->getSpeedScale(), 0.5f);
    EXPECT_EQ(plane->getParent(), map()->getBoxBatchNode());
    EXPECT_EQ(plane->getLocalZOrder(), 100);
    // Placed at the right edge, then flown with this frame's shots: 300 points a second.
    EXPECT_NEAR(plane->getPositionX(), 800 - 300 * kFrame, 1e-3);
    EXPECT_FLOAT_EQ(plane->getPositionY(), 200);
    frames(1);
    EXPECT_EQ(childShowing(map()->getBoxBatchNode(), "PPlane11.png"), nullptr);
}

TEST_F(KXMapLayerFightShotTest, AHeroShotOverTwoEnemiesHurtsOnlyTheFirst) {
    const stage::Vec2 at(500, 250);
    KXNpc* first = standingEnemy(at);
    KXNpc* second = standingEnemy(at);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->getWeakRect().intersectsRect(second->getWeakRect()));
    const int hp = first->getHp();
    KXBox* shot = shotAt(BOX_PLANE_BULLET, at, 50);
    ASSERT_NE(shot, nullptr);
    shot->setSpeedScale(0);

    frames(1);
    EXPECT_EQ(first->getHp(), hp - 50);
    EXPECT_EQ(second->getHp(), hp);
}

TEST_F(KXMapLayerFightShotTest, AHitTestWithoutABoxOnlySaysWhetherAnEnemyIsTouched) {
    const stage::Vec2 at(500, 250);
    KXNpc* npc = standingEnemy(at);
    ASSERT_NE(npc, nullptr);
    KXBox* crate = crateAt(at);
    const int hp = npc->getHp();
    EXPECT_TRUE(map()->collideWithBarrierAndNpc(around(at), nullptr));
    EXPECT_FALSE(map()->collideWithBarrierAndNpc(around(stage::Vec2(100, 450)), nullptr));
    EXPECT_EQ(npc->getHp(), hp);
    EXPECT_FALSE(crate->getIsRemove());
    EXPECT_FALSE(map()->collideWithNpc(around(stage::Vec2(100, 450)), nullptr));
}

TEST_F(KXMapLayerFightShotTest, AShotThatCanHitBarriersBreaksTheObjectAndSparesTheEnemy) {
    struct Case {
        bool hitsBarriers;
        bool crateBreaks;
        bool enemyHurt;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.hitsBarriers);
        const stage::Vec2 at(500, 250);
        KXNpc* npc = standingEnemy(at);
        ASSERT_NE(npc, nullptr);
        KXBox* crate = crateAt(at);
        const int hp = npc->getHp();
        KXBox* shot = shotAt(BOX_STAR_HAND_BULLET, at, 30);
        ASSERT_NE(shot, nullptr);
        shot->setIsCanHitBarrier(c.hitsBarriers);
        EXPECT_TRUE(map()->collideWithBarrierAndNpc(shot->boundingBox(), shot));
        EXPECT_EQ(crate->getIsRemove(), c.crateBreaks);
        EXPECT_EQ(npc->getHp(), c.enemyHurt ? hp - 30 : hp);
        map()->removeNpc(npc);
        crate->remove();
        shot->remove();
        frames(1);
    }
}

TEST_F(KXMapLayerFightShotTest, AnEnemyShotThatTouchesTheHeroIsHandedToHim) {
    const stage::Vec2 heroAt = hero()->getParent()->convertToWorldSpace(hero()->getPosition());
    const stage::Vec2 atHero = map()->getBoxBatchNode()->convertToNodeSpace(heroAt);
    const stage::RefPtr<KXBox> hit(shotAt(BOX_LIGHT_BALL, atHero, 20));
    const stage::RefPtr<KXBox> miss(shotAt(BOX_LIGHT_BALL, stage::Vec2(atHero.x + 300, 450), 20));
    ASSERT_TRUE(hit);
    ASSERT_TRUE(miss);
    hit->setSpeedScale(0);
    miss->setSpeedScale(0);
    EXPECT_FALSE(map()->collideWithPlayer(hit->boundingBox(), nullptr));
    frames(1);
    // The hero took it: spent, and gone at the next pass.
    EXPECT_TRUE(hit->getIsRemove());
    EXPECT_FALSE(miss->getIsRemove());
    frames(1);
    EXPECT_FALSE(map()->getBulletArray()->contains(hit.get()));
    EXPECT_TRUE(map()->getBulletArray()->contains(miss.get()));
}

// However an enemy leaves play, no shot keeps pointing at it: an enemy's own
// shot (the green light keeps its owner) just lets go, the hero's homing shot
// flies on to where the enemy was.
TEST_F(KXMapLayerFightShotTest, ShotsBoundToAnEnemyThatLeavesPlayLetGoOfIt) {
    enum Way { SCROLLED_OFF, REMOVED, LEVEL_CLEARED };
    for (Way way : {SCROLLED_OFF, REMOVED, LEVEL_CLEARED}) {
        SCOPED_TRACE(way);
        const stage::RefPtr<KXNpc> npc(standingEnemy(stage::Vec2(600, 250)));
        ASSERT_TRUE(npc);
        const stage::RefPtr<KXBox> light(shotAt(BOX_GREEN_LIGHT, stage::Vec2(300, 250), 10));
        const stage::RefPtr<KXBox> star(shotAt(BOX_STAR_HAND_BULLET, stage::Vec2(100, 400), 10));
        const stage::RefPtr<KXBox> other(shotAt(BOX_PET_ARROW, stage::Vec2(100, 350), 10));
        ASSERT_TRUE(light && star && other);
        light->setAimNode(npc.get());
        star->flyToAim(npc.get(), 1000);
        KXNpc* stays = standingEnemy(stage::Vec2(700, 100));
        other->flyToAim(stays, 1000);
        frames(1);

        stage::Vec2 last = npc->getPosition();
        switch (way) {
            case SCROLLED_OFF:
                npc->setPositionX(-500);
                last = npc->getPosition();
                frames(1);
                break;
            case REMOVED:
                map()->removeNpc(npc.get());
                break;
            case LEVEL_CLEARED:
                map()->resetLeftLine();
                break;
        }
        EXPECT_FALSE(map()->getNpcArray()->contains(npc.get()));
        EXPECT_EQ(light->getAimNode(), nullptr);
        EXPECT_EQ(star->getAimNode(), nullptr);
        EXPECT_TRUE(map()->getBulletArray()->contains(light.get()));
        EXPECT_FALSE(light->getIsRemove());
        // A shot bound to another enemy keeps it (clearing the level takes that one too).
        EXPECT_EQ(other->getAimNode(), way == LEVEL_CLEARED ? nullptr : stays);

        // The hero's shot reaches the enemy's last place at 350 points a second, and ends there.
        const float seconds = star->getPosition().distance(last) / 350;
        runUntil(sinceStart + seconds + 0.05);
        EXPECT_NEAR(star->getPositionX(), last.x, 1.0);
        EXPECT_NEAR(star->getPositionY(), last.y, 1.0);
        EXPECT_TRUE(star->getIsRemove());

        for (KXNpc* left : enemies())
            map()->removeNpc(left);
        for (KXBox* shot : *map()->getBulletArray())
            shot->remove();
        frames(1);
    }
}

}  // namespace
