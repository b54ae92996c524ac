#pragma once
// The loading scene: while it shows a random tip and a running boy it loads the
// animation packs (one every five frames, so the screen keeps moving) and asks
// for the skeletal animations of the run in the background. When the last of
// those has arrived it writes the first-run values (first start only), marks the
// game as opened, applies the saved volumes and opens the lobby.

#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

namespace stage {
class LabelTTF;
}  // namespace stage

class LoadingScene : public stage::Layer {
public:
    // A plain scene holding a new loading layer; null when the layer cannot be made.
    static stage::Scene* scene() { return stage::Scene::createWith(create()); }
    static LoadingScene* create() { return stage::createObject<LoadingScene>(); }

    bool init() override;
    // A random one of the four tips, in yellow.
    void showWords();

    // Timers of the game clock.
    void updateLoading(float dt);
    void updateForShowWords(float dt);
    void loadImageFiles(float dt);
    // The completion of each background load, with the share of all requests finished.
    void dataLoaded(float progress);
    void updateLoadingOver(float dt);

    // The last step of the step loader; it then stops.
    static constexpr int kLastLoadStep = 30;

private:
    void requestArmatures();
    void writeFirstRunValues();
    void mendDefaultsWrittenFlag();

    stage::LabelTTF* tipLabel = nullptr;
    bool isDataLoaded = false;
    int loadStep = 0;
};
