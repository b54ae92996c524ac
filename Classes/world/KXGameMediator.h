#pragma once
// The registry of the running game (a Service Locator): non-owning pointers to
// the run's layers and the run's GAME_TYPE. The layers register themselves while
// they are built and every run class reaches the others through it; outside a
// run only the lobby uses it (the game type, its own guide overlay).

#include "stage/base/LazySingleton.h"
#include "stage/base/Ref.h"

class KXActor;
class KXGameScene;
class KXControlLayer;
class KXMapLayer;
class KXEffectLayer;
class KXGameHud;
class ZQGuideLayer;
class ZQGuideLogic;

// Plain values held as int: the lobby sets it before each run and a replay keeps it.
enum GAME_TYPE {
    GAME_NORMAL = 0,
    GAME_BLACK_HOLE = 1,
};

class KXGameMediator : public stage::Ref {
    // The one instance is made by the form.
    friend class stage::LazySingleton<KXGameMediator>;

public:
    // Made on first use; lives until purgeSharedMediator.
    static KXGameMediator* sharedMediator() { return &stage::LazySingleton<KXGameMediator>::get(); }
    // Destroys the registry (the form holds its only reference); the next
    // sharedMediator starts with every entry null.
    static void purgeSharedMediator() { stage::LazySingleton<KXGameMediator>::destroy(); }

    // Every pointer null, the game type GAME_NORMAL.
    bool init();

    // The registry never retains what it points to: an entry outlives the layer
    // it names until the next run registers its own.
    virtual KXGameScene* getGameScene() const { return gameScene; }
    virtual void setGameScene(KXGameScene* scene) { gameScene = scene; }
    virtual KXControlLayer* getControlLayer() const { return controlLayer; }
    virtual void setControlLayer(KXControlLayer* layer) { controlLayer = layer; }
    virtual KXMapLayer* getMapLayer() const { return mapLayer; }
    virtual void setMapLayer(KXMapLayer* layer) { mapLayer = layer; }
    virtual KXEffectLayer* getEffectLayer() const { return effectLayer; }
    virtual void setEffectLayer(KXEffectLayer* layer) { effectLayer = layer; }
    virtual KXGameHud* getGameHudLayer() const { return gameHudLayer; }
    virtual void setGameHudLayer(KXGameHud* layer) { gameHudLayer = layer; }
    // Null while no tutorial or start-screen guide shows its overlay.
    virtual ZQGuideLayer* getGuideLayer() const { return guideLayer; }
    virtual void setGuideLayer(ZQGuideLayer* layer) { guideLayer = layer; }
    // Null unless the in-run tutorial runs.
    virtual ZQGuideLogic* getGuideLogic() const { return guideLogic; }
    virtual void setGuideLogic(ZQGuideLogic* logic) { guideLogic = logic; }
    // The run's hero, through the control layer that holds him; null without one.
    KXActor* getActor() const;
    virtual GAME_TYPE getGameType() const { return gameType; }
    virtual void setGameType(GAME_TYPE type) { gameType = type; }

private:
    KXGameMediator() = default;

    KXGameScene* gameScene = nullptr;
    KXControlLayer* controlLayer = nullptr;
    KXMapLayer* mapLayer = nullptr;
    KXEffectLayer* effectLayer = nullptr;
    KXGameHud* gameHudLayer = nullptr;
    ZQGuideLayer* guideLayer = nullptr;
    ZQGuideLogic* guideLogic = nullptr;
    GAME_TYPE gameType = GAME_NORMAL;
};
