#pragma once
// The scrolling level of a run: it moves the world left by the run speed every
// frame, counts the distance and drives the parallax background. So far it holds
// the level's fields, its speed and scroll (the factor of the hero's state, the
// speed boost, the 1000 cap) and the background; the road, its objects, the
// enemies and the gold area come with the level itself (their calls are recorded).

#include "app/CallRecord.h"
#include "stage/base/RefList.h"
#include "stage/core/Layer.h"

class KXNpc;
class ZQMapBgLayer;

class KXMapLayer : public stage::Layer {
public:
    static KXMapLayer* create();
    ~KXMapLayer() override;
    bool init() override;
    // Builds the holders, the background and the super-mode boss, then starts the update.
    void onEnterTransitionDidFinish() override;
    // The scroll of this frame: distance, speed cap and background. The tutorial
    // also calls it directly with its own time step.
    void update(float dt) override;

    void initValues();

    // Speed × dt.
    virtual float getMoveGap(float dt);
    // The scroll factor of the hero's state (0 while the map stands).
    virtual float getMoveGapScaleWithHeroState();
    // The points the road scrolls this frame.
    virtual float updateMoveGapWithHeroState(float dt);
    // A temporary speed boost of `amount` for `duration` s; a boost still running
    // is ended first. Only one runs at a time.
    virtual void extraSpeed(float duration, int amount);
    virtual void extraSpeedCallBack();

    // The gold area of super mode (recorded; the super-mode boss is shown).
    virtual void showGoldArea();
    virtual void hideSuperModeBoss();

    virtual bool getIsMapStop() const { return IsMapStop; }
    virtual void setIsMapStop(bool stop) { IsMapStop = stop; }
    virtual float getSpeed() const { return Speed; }
    virtual void setSpeed(float speed) { Speed = speed; }
    virtual bool getFightWithBoss() const { return FightWithBoss; }
    virtual void setFightWithBoss(bool fight) { FightWithBoss = fight; }
    virtual float getLength() const { return Length; }
    virtual void setLength(float length) { Length = length; }
    virtual bool getWaitForSuperMode() const { return WaitForSuperMode; }
    virtual void setWaitForSuperMode(bool wait) { WaitForSuperMode = wait; }
    virtual int getFlyToSkySpeed() const { return FlyToSkySpeed; }
    virtual void setFlyToSkySpeed(int speed) { FlyToSkySpeed = speed; }
    virtual int getMapLevel() const { return MapLevel; }
    virtual void setMapLevel(int level) { MapLevel = level; }
    virtual int getBossLevel() const { return BossLevel; }
    virtual void setBossLevel(int level) { BossLevel = level; }
    virtual ZQMapBgLayer* getMapBgLayer() const { return MapBgLayer; }
    virtual void setMapBgLayer(ZQMapBgLayer* layer) { MapBgLayer = layer; }
    virtual bool getSuperMode() const { return SuperMode; }
    virtual void setSuperMode(bool on) { SuperMode = on; }
    virtual bool getShowMode() const { return ShowMode; }
    virtual void setShowMode(bool on) { ShowMode = on; }
    virtual float getSpeedExtra() const { return SpeedExtra; }
    virtual void setSpeedExtra(float speed) { SpeedExtra = speed; }
    virtual float getSpeedOrginal() const { return SpeedOrginal; }
    virtual void setSpeedOrginal(float speed) { SpeedOrginal = speed; }
    virtual stage::Layer* getBoxBatchNode() const { return BoxBatchNode; }
    virtual void setBoxBatchNode(stage::Layer* layer) { BoxBatchNode = layer; }
    virtual stage::RefList<stage::Node>* getBoxTransferArray() const { return BoxTransferArray; }
    virtual void setBoxTransferArray(stage::RefList<stage::Node>* list) { BoxTransferArray = list; }
    virtual KXNpc* getSuperModeBoss() const { return SuperModeBoss; }
    virtual void setSuperModeBoss(KXNpc* boss) { SuperModeBoss = boss; }
    virtual stage::RefList<KXNpc>* getNpcArray() const { return NpcArray; }
    virtual void setNpcArray(stage::RefList<KXNpc>* list) { NpcArray = list; }
    virtual KXNpc* getCurrentBoss() const { return CurrentBoss; }
    virtual void setCurrentBoss(KXNpc* boss) { CurrentBoss = boss; }

    // Stand-in only: the level's operations that are not built yet.
    const CallRecord& calls() const { return record; }

    KXMapLayer() = default;

private:
    void initHolders();
    void initSuperModeBoss();

    bool IsMapStop = false;
    float Speed = 0;
    bool FightWithBoss = false;
    float Length = 0;
    bool WaitForSuperMode = false;
    int FlyToSkySpeed = 0;
    int MapLevel = 0;
    int BossLevel = 0;
    bool isShaking = false;
    float leftLine = 0;
    ZQMapBgLayer* MapBgLayer = nullptr;
    bool SuperMode = false;
    bool ShowMode = false;
    float SpeedExtra = 0;
    float SpeedOrginal = 0;
    float posOffY = 0;
    stage::Layer* BoxBatchNode = nullptr;
    stage::RefList<stage::Node>* BoxTransferArray = nullptr;  // owned
    KXNpc* SuperModeBoss = nullptr;
    stage::RefList<KXNpc>* NpcArray = nullptr;  // owned
    KXNpc* CurrentBoss = nullptr;
    bool built = false;
    CallRecord record;
};
