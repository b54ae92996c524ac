#pragma once
// Enemies under test in a real run (generated asset set, game clock at real
// speed): once the run has started and the hero has flown in, the level stops laying road and spawning
// (its timers are paused and its own enemies taken away) and the hero stands
// where a test puts him (his own update is paused), so the enemies a test places
// in the world holder are the only actors and every random draw is theirs.

#include <initializer_list>
#include <string>

#include "actors/KXActor.h"
#include "actors/KXNpc.h"
#include "stage/media/LabelBMFont.h"
#include "stage/platform/GameRandom.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureDataManager.h"
#include "world/KXEffectLayer.h"
#include "world/RunSceneFixture.h"

namespace npctest {

class KXNpcFixture : public runscene::RunSceneFixture {
protected:
    static constexpr int kWorldHolderTag = 1;

    void SetUp() override {
        RunSceneFixture::SetUp();
        // What the loading scene leaves loaded for the whole process.
        for (const char* family :
             {"boss", "monster3", "pet1", "pet2", "boss1", "monster1", "monster2", "monster4", "monster5"})
            stage::ArmatureDataManager::get().addArmatureFileInfo(std::string("armature/") + family +
                                                                  ".ExportJson");
        startRun();
        // The hero flies in at the start; he stands on the road before the test.
        while (!hero()->isCanBeControl() && sinceStart < 5)
            frames(1);
        map()->pauseTimersAndActions();
        hero()->pauseTimersAndActions();
        hero()->stopAllActions();
        removeMapEnemies();
        placeHero({250, 120});
        hero()->setActorState(HERO_RUN);
        stage::GameRandom::get().clearScript();
    }

    // The map's own enemies leave; the super-mode boss (outside the list) stays paused.
    void removeMapEnemies() {
        stage::RefList<KXNpc>* enemies = map()->getNpcArray();
        if (enemies == nullptr) return;
        for (KXNpc* npc : *enemies)
            npc->removeFromParent(true);
        enemies->removeAll();
    }

    static stage::Node* world() { return map()->getChildByTag(kWorldHolderTag); }

    static void placeHero(const stage::Vec2& at) { hero()->setPosition(at); }

    // An enemy of a type in the world holder at a point, held where it is (no
    // gravity, no road collision) unless a test lets it fall.
    static KXNpc* place(int type, const stage::Vec2& at = {600, 120}) {
        KXNpc* npc = KXNpc::createNpc(type);
        if (npc == nullptr) return nullptr;
        npc->setPosition(at);
        npc->setIsIgnoreGravity(true);
        npc->setIsIgnoreBarrier(true);
        world()->addChild(npc, 100);
        return npc;
    }

    // Queues scripted random values, served before the generator's own.
    static void script(std::initializer_list<double> draws) {
        for (double r : draws)
            stage::GameRandom::get().pushScriptedUnit(r);
    }
    static std::size_t scriptedLeft() { return stage::GameRandom::get().scriptedLeft(); }

    static std::string movementOf(const KXNpc* npc) {
        return npc->getArmature() != nullptr ? npc->getArmature()->getAnimation()->getCurrentMovementID()
                                             : "";
    }

    // The text of the newest floating label of the effect layer, or "".
    static std::string lastLabel() {
        KXEffectLayer* layer = registry()->getEffectLayer();
        std::string text;
        for (stage::Node* child : layer->getChildren())
            if (auto* font = dynamic_cast<stage::LabelBMFont*>(child)) text = font->getString();
        return text;
    }
};

}  // namespace npctest
