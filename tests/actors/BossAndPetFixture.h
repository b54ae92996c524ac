#pragma once
// Bosses in their skills and pets at work in a real run (see KXNpcFixture): the
// run's own pet is sent away first, so that only the figures a test builds
// fight, and the helpers below read what they leave in the level: road objects
// by kind, shots, and the effect layer's pictures.

#include <cmath>
#include <functional>
#include <vector>

#include "actors/KXNpcFixture.h"
#include "actors/ZQPet.h"
#include "app/AnimatePacker3.h"
#include "app/ImageEncrypGlobal.h"
#include "app/Singleton.h"
#include "stage/core/Layer.h"
#include "stage/skeletal/Armature.h"
#include "world/KXBox.h"

namespace pettest {

class BossAndPetFixture : public npctest::KXNpcFixture {
protected:
    void SetUp() override {
        KXNpcFixture::SetUp();
        // What the application and the loading scene leave for the whole process:
        // scrambled pictures readable, the pets and the animation packs of the
        // effects and road objects.
        ImageEncrypGlobal::getInstance()->setIsImageEncryp(true);
        for (const char* pet : {"cw1", "cw2", "cw3"})
            stage::ArmatureDataManager::get().addArmatureFileInfo(std::string("armature/") + pet +
                                                                  ".ExportJson");
        for (const char* pack :
             {"effect/effect_anima.xml", "effect/effect2_anima.xml", "box_anima.xml", "game/game.xml"})
            Singleton<AnimatePacker3>::getInstance()->loadAnimations(pack);
        if (ZQPet* pet = control()->getPet()) pet->callBackForRemoveSelf(pet);
    }

    // A boss of the type that has the hero and takes no decision of its own (its
    // fight tick is off), so only the skill a test starts runs.
    static KXNpc* boss(int type, const stage::Vec2& at = {700, 170}) {
        KXNpc* npc = place(type, at);
        npc->setEnemy(hero());
        npc->unschedule(&KXNpc::updateForFightLogic);
        return npc;
    }

    // An enemy in the level's list, where the pet looks for its targets.
    static KXNpc* listedEnemy(int type, const stage::Vec2& at) {
        KXNpc* npc = place(type, at);
        npc->unschedule(&KXNpc::updateForFightLogic);
        npc->setIsAutoAttack(false);
        map()->getNpcArray()->append(npc);
        return npc;
    }

    // The live road objects of a kind, in the order the level took them.
    static std::vector<KXBox*> boxesOf(int type) {
        std::vector<KXBox*> found;
        for (KXBox* box : *map()->getBoxArray())
            if (box->getType() == type && !box->getIsRemove()) found.push_back(box);
        return found;
    }

    static std::vector<KXBox*> shotsOf(int type) {
        std::vector<KXBox*> found;
        for (KXBox* shot : *map()->getBulletArray())
            if (shot->getType() == type) found.push_back(shot);
        return found;
    }

    // Pictures of the effect layer (either of its layers) placed at a point.
    static int effectsAt(const stage::Vec2& at) {
        KXEffectLayer* layer = registry()->getEffectLayer();
        int count = 0;
        for (const stage::Layer* holder : {layer->getLowerEffectLayer(), layer->getUpperEffectLayer()})
            for (const stage::Node* child : holder->getChildren())
                count += child->getPosition().distance(at) < 0.5f;
        return count;
    }

    static bool skillActionsRun(const KXNpc* npc) {
        return npc->getActionByTag(KXNpc::kBossSkillActionTag) != nullptr ||
               npc->getArmature()->getActionByTag(KXNpc::kBossSkillActionTag) != nullptr;
    }

    // Steps frames until the condition holds; the seconds it took, or -1 after `limit`.
    double waitFor(const std::function<bool()>& condition, double limit) {
        const double start = sinceStart;
        while (!condition()) {
            if (sinceStart - start > limit) return -1;
            frames(1);
        }
        return sinceStart - start;
    }

    static constexpr double kTolerance = 2.5 * kFrame;
};

}  // namespace pettest
