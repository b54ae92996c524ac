#pragma once
// The hero in a running run scene (generated assets, first-run levels: level 1,
// every attribute 1). quietWorld() empties and stops the level, so that a test
// lays the road objects and enemies it needs into the map's own lists and the
// hero meets nothing else; frames are stepped by hand at 1/70 s.

#include <gtest/gtest.h>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"
#include "world/KXMapLayer.h"
#include "world/RunSceneFixture.h"

namespace herotest {

class KXActorFixture : public runscene::RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        for (int id : {SAVE_LEVEL, SAVE_ATTACK_NORMAL_LEVEL, SAVE_ATTACK_XX_LEVEL, SAVE_ATTACK_XXX_LEVEL,
                       SAVE_HP_LEVEL, SAVE_POWER_LEVEL, SAVE_SKILL1_LEVEL, SAVE_SKILL2_LEVEL})
            save(id, 1);
        stage::GameRandom::get().clearScript();
    }

    void TearDown() override {
        stage::GameRandom::get().clearScript();
        RunSceneFixture::TearDown();
    }

    // The run has started, the level is empty and stopped, and the hero's
    // start flight is over: he stands in HERO_RUN, in the air at (250, 200).
    void startQuietRun() {
        startRun();
        quietWorld();
        calmHero();
    }

    // No scrolling, building, recycling or spawning: only what a test lays.
    void quietWorld() {
        map()->pauseTimersAndActions();
        map()->setIsMapStop(true);
        for (KXMapLayer::BoxList* list : {map()->getBoxArray(), map()->getBulletArray()}) {
            if (list == nullptr) continue;
            for (KXBox* box : *list)
                if (box != nullptr) box->removeFromParent(true);
            list->removeAll();
        }
        if (auto* enemies = map()->getNpcArray()) {
            for (KXNpc* enemy : *enemies)
                if (enemy != nullptr) enemy->removeFromParent(true);
            enemies->removeAll();
        }
    }

    // A box of a kind in the map's list, beside the hero in his parent's space
    // (world space: the control layer is at the origin), its centre at `centre`.
    KXBox* addBox(int type, stage::Vec2 centre) {
        KXBox* box = KXBox::createBox(type);
        EXPECT_NE(box, nullptr) << "box kind " << type;
        if (box == nullptr) return nullptr;
        box->setPosition(centre);
        control()->addChild(box);
        map()->getBoxArray()->append(box);
        return box;
    }

    // A crate re-typed as a road piece: a solid floor the hero lands on as on a road.
    KXBox* addFloor(stage::Vec2 centre) {
        KXBox* floor = addBox(BOX_CRATE, centre);
        if (floor != nullptr) floor->setType(BOX_ROAD);
        return floor;
    }

    KXNpc* addEnemy(int npcType, stage::Vec2 centre) {
        KXNpc* enemy = KXNpc::createNpc(npcType);
        EXPECT_NE(enemy, nullptr);
        if (enemy == nullptr) return nullptr;
        enemy->setPosition(centre);
        control()->addChild(enemy);
        map()->getNpcArray()->append(enemy);
        return enemy;
    }

    // Moves the hero so that the bottom of his collision rectangle is at y.
    static void putFeetAt(float x, float y) {
        hero()->setPosition(stage::Vec2(x, hero()->getPositionY()));
        const float bottom = hero()->boundingBox().getMinY();
        hero()->setPosition(hero()->getPosition() + stage::Vec2(0, y - bottom));
    }

    // The hero standing on a floor laid for him (contact with zero overlap) for
    // a frame, so that his jumps are counted from the ground again.
    KXBox* standOnFloor() {
        KXBox* floor = addFloor(stage::Vec2(KXActor::kHoldX, 100));
        putFeetAt(KXActor::kHoldX, floor->boundingBox().getMaxY());
        hero()->setIsOnLand(true);
        hero()->setSpeed(0);
        frames(1);
        return floor;
    }

    static std::string movement() {
        stage::Armature* armature = hero()->getArmature();
        return armature != nullptr ? armature->getAnimation()->getCurrentMovementID() : std::string();
    }

    static void script(std::initializer_list<double> units) {
        for (double unit : units)
            stage::GameRandom::get().pushScriptedUnit(unit);
    }
};

}  // namespace herotest
