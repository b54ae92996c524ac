#pragma once
// The root layer of the run scene. Behind a black cover with a changing tip and
// a running boy it loads the run one step per frame (sprite sheets, the hero's
// animations in the background, then the control layer, the tutorial script on
// the first run and the HUD), and at the last step lifts the cover, starts the
// run and its music. Leaving the scene unloads the hero's animations and the
// run's sheets and forgets the registry entries of this run.

#include "stage/core/Layer.h"

namespace stage {
class LabelTTF;
class LayerColor;
class Scene;
}  // namespace stage

class KXControlLayer;
class KXGameHud;
class ZQGuideLogic;

class KXGameScene : public stage::Layer {
public:
    // The step at which the loader waits until the hero's animations have arrived.
    static constexpr int kWaitStep = 51;
    static constexpr int kLastStep = 100;

    // A new scene holding a new run layer (a scene without it when the layer fails).
    static stage::Scene* scene();
    static KXGameScene* create();

    bool init() override;
    // Starts the loader.
    void onEnter() override;
    void onExit() override;

    // A random one of the four tips.
    void showWords();
    void updateForShowWords(float dt);
    // One load step per frame.
    void updateForInit(float dt);
    // Progress of the hero's animations loading in the background.
    void armatureDataLoaded(float percent);
    // The last step: the cover goes, the run starts, the music plays.
    void dataLoadOver();

    int getLoadStep() const { return loadStep; }
    bool isHeroAnimationLoaded() const { return heroAnimationLoaded; }
    // Null once the cover is gone.
    stage::LayerColor* getCover() const { return cover; }

    KXGameScene() = default;

private:
    void runLoadStep(int step);
    void requestHeroAnimations();
    void addControlLayer();
    void addGuideLogic();
    void addGameHud();
    void unloadRun();
    void forgetThisRun();

    int loadStep = 0;
    bool heroAnimationLoaded = false;
    stage::LabelTTF* tipLabel = nullptr;  // a child of the cover
    stage::LayerColor* cover = nullptr;   // a child until the load is over
    // This run's children, as the loader added them (null when one failed).
    KXControlLayer* controlLayer = nullptr;
    ZQGuideLogic* guideLogic = nullptr;
    KXGameHud* gameHud = nullptr;
};
