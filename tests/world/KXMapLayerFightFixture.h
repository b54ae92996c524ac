#pragma once
// A running level with the hero running, and a driver that plays the enemies'
// part where the enemy does not yet do it itself: it ends a boss as its death
// would (hit points 0, marked for removal), and starts the super mode when the
// level waits for it, holding the hero up as his flight will.

#include <algorithm>
#include <string>
#include <vector>

#include "RunSceneFixture.h"
#include "actors/KXNpc.h"
#include "stage/audio/AudioEngine.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXRoad.h"

namespace mapfight {

constexpr float kStageLength = 32000;
constexpr float kBlackHoleStageLength = 320;

class MapFightFixture : public runscene::RunSceneFixture {
protected:
    void TearDown() override {
        stage::GameRandom::get().clearScript();
        RunSceneFixture::TearDown();
    }

    static float stageLength() {
        return registry()->getGameType() == GAME_BLACK_HOLE ? kBlackHoleStageLength : kStageLength;
    }

    // The frame in which the distance reaches the next stage.
    void reachNextStage() {
        map()->setLength(static_cast<float>(map()->getBossLevel() + 1) * stageLength() - 0.5f);
        frames(1);
    }

    // The boss dies: what its own death leaves for the level to see.
    static void killBoss(KXNpc* boss) {
        boss->setHp(0);
        boss->setIsRemove(true);
    }

    // The hero falls through the gaps after a boss: the control layer starts super mode.
    static void startSuperMode() {
        map()->setWaitForSuperMode(false);
        control()->showSuperMode();
        holdHeroInTheAir();
    }

    // What the hero's flight does to him (super mode flies him over the cleared
    // road): no gravity, and protected from the screen's edges. Played here
    // until the flight itself is built.
    static void holdHeroInTheAir() {
        hero()->setActorGravity(0);
        hero()->setSpeed(0);
        hero()->setIsFlying(true);
    }

    static std::vector<KXNpc*> enemies() {
        return std::vector<KXNpc*>(map()->getNpcArray()->begin(), map()->getNpcArray()->end());
    }

    static std::vector<KXNpc*> escorts() {
        std::vector<KXNpc*> found;
        for (KXNpc* npc : *map()->getNpcArray())
            if (npc->getIsBoss() && npc != map()->getCurrentBoss()) found.push_back(npc);
        return found;
    }

    // Held, so that a piece the level lets go of keeps its address and no new
    // piece is taken for it.
    using Pieces = std::vector<stage::RefPtr<KXBox>>;

    // Segments and gap pieces in the order they were laid.
    static Pieces roadPieces() {
        Pieces pieces;
        for (KXBox* box : *map()->getBoxArray())
            if (box->getType() >= BOX_BLANK && box->getType() <= BOX_ROAD_GOLD) pieces.emplace_back(box);
        return pieces;
    }

    // The pieces laid since `before` was taken.
    static Pieces piecesAfter(const Pieces& before) {
        Pieces laid;
        for (const stage::RefPtr<KXBox>& piece : roadPieces()) {
            auto same = [&](const stage::RefPtr<KXBox>& old) { return old.get() == piece.get(); };
            if (std::none_of(before.begin(), before.end(), same)) laid.push_back(piece);
        }
        return laid;
    }

    // The last music started, with its loop flag.
    static const stage::AudioEngine::Record* lastMusic() {
        const auto& log = stage::AudioEngine::get().getLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->kind == stage::AudioEngine::RecordKind::PlayMusic) return &*it;
        return nullptr;
    }

    static float timeScale() { return director().getScheduler().getTimeScale(); }

    static void script(const std::vector<double>& draws) {
        for (double r : draws)
            stage::GameRandom::get().pushScriptedUnit(r);
    }
};

}  // namespace mapfight
