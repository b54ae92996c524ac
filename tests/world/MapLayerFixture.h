#pragma once
// A run whose level a test reads and drives: the road pieces in the order they
// were laid, the draws a layout depends on fed from a script, and frames of
// 1/70 s stepped by hand.

#include <vector>

#include "RunSceneFixture.h"
#include "stage/platform/GameRandom.h"
#include "world/KXBox.h"
#include "world/KXRoad.h"

namespace maptest {

class MapLayerFixture : public runscene::RunSceneFixture {
protected:
    void TearDown() override {
        stage::GameRandom::get().clearScript();
        RunSceneFixture::TearDown();
    }

    // Steps the run scene until the control layer, and with it the level, is
    // built; it is frozen at once, so the level is as its build left it.
    void buildLevel(GAME_TYPE type = GAME_NORMAL) {
        save(SAVE_GAME_GUIDE, 1);
        enterRun(type);
        while (control() == nullptr)
            frames(1);
    }

    // The draws of the next random values, in the order the code takes them.
    static void script(const std::vector<double>& draws) {
        for (double r : draws)
            stage::GameRandom::get().pushScriptedUnit(r);
    }
    static std::size_t drawsLeft() { return stage::GameRandom::get().scriptedLeft(); }

    // The road pieces of the box list (segments and gaps), in the order laid.
    static std::vector<KXRoad*> roads() {
        std::vector<KXRoad*> found;
        for (KXBox* box : *map()->getBoxArray())
            if (auto* road = dynamic_cast<KXRoad*>(box)) found.push_back(road);
        return found;
    }
    static KXRoad* lastRoad() {
        const std::vector<KXRoad*> all = roads();
        return all.empty() ? nullptr : all.back();
    }
    // Boxes of a kind that are not road pieces.
    static std::vector<KXBox*> boxesOfKind(int type) {
        std::vector<KXBox*> found;
        for (KXBox* box : *map()->getBoxArray())
            if (box->getType() == type && dynamic_cast<KXRoad*>(box) == nullptr) found.push_back(box);
        return found;
    }
    static std::vector<stage::Node*> placeholders() {
        std::vector<stage::Node*> found;
        for (stage::Node* node : *map()->getBoxTransferArray())
            found.push_back(node);
        return found;
    }

    // Left and right end x of a piece as laid (gap pieces are stretched).
    static float leftEnd(const KXRoad* road) {
        return road->getPositionX() - road->getContentSize().width * road->getScaleX() / 2;
    }
    static float rightEnd(const KXRoad* road) {
        return road->getPositionX() + road->getContentSize().width * road->getScaleX() / 2;
    }

    static stage::Node* worldHolder() { return map()->getChildByTag(1); }
};

}  // namespace maptest
