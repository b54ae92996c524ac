#pragma once
// The scrolling level of a run: it holds every road segment, road object, enemy
// and shot, moves them left by the run speed each frame, lays new road ahead as
// the laid road's end comes into view, counts the distance and the stages, keeps
// the road objects' and tiles' pools (Object Pool) and runs the camera effects.
// KXMapLayer.cpp holds the frame, the speed, the camera and the pools;
// KXMapLayerRoads.cpp the road builders; KXMapLayerEnemies.cpp the enemies and
// bosses; KXMapLayerGoldArea.cpp the gold area; KXMapLayerShots.cpp the shots.

#include <cstddef>
#include <string>

#include "app/SoundId.h"  // some of the hero's files still take the sound ids from here
#include "stage/base/Geometry.h"
#include "stage/base/RefList.h"
#include "stage/core/Layer.h"
#include "world/KXBox.h"
#include "world/KXRoad.h"

namespace stage {
class ParticleSystem;
class Sprite;
}  // namespace stage

class KXActor;
class KXBox;
class KXControlLayer;
class KXEffectLayer;
class KXGameHud;
class KXNpc;
class KXRoad;
class ZQMapBgLayer;

class KXMapLayer : public stage::Layer {
public:
    using BoxList = stage::RefList<KXBox>;
    using NodeList = stage::RefList<stage::Node>;
    using NpcList = stage::RefList<KXNpc>;
    using SpriteList = stage::RefList<stage::Sprite>;

    static KXMapLayer* create();
    ~KXMapLayer() override;
    // Only the layer's own initialisation: the level is built when it enters.
    bool init() override;
    // Builds the holders, the pools, the first road and the super-mode boss, then
    // registers the update and the fight timers, in this order.
    void onEnterTransitionDidFinish() override;
    // One frame of the level. The tutorial also calls it directly with its own
    // time step, so it must not rely on being scheduled.
    void update(float dt) override;

    // Virtual accessors, in slot order: they only store or read the field.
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
    virtual NodeList* getBoxTransferArray() const { return BoxTransferArray; }
    virtual void setBoxTransferArray(NodeList* list) { BoxTransferArray = list; }
    virtual BoxList* getBoxArray() const { return BoxArray; }
    virtual void setBoxArray(BoxList* list) { BoxArray = list; }
    virtual KXNpc* getSuperModeBoss() const { return SuperModeBoss; }
    virtual void setSuperModeBoss(KXNpc* boss) { SuperModeBoss = boss; }
    virtual NpcList* getNpcArray() const { return NpcArray; }
    virtual void setNpcArray(NpcList* list) { NpcArray = list; }
    virtual BoxList* getBulletArray() const { return BulletArray; }
    virtual void setBulletArray(BoxList* list) { BulletArray = list; }
    virtual KXNpc* getCurrentBoss() const { return CurrentBoss; }
    virtual void setCurrentBoss(KXNpc* boss) { CurrentBoss = boss; }

    // Speed and scrolling.
    // Speed × dt.
    virtual float getMoveGap(float dt);
    // The scroll factor of the hero's state (0 while the map stands).
    virtual float getMoveGapScaleWithHeroState();
    // The points the road scrolls this frame.
    virtual float updateMoveGapWithHeroState(float dt);
    // A temporary speed boost; a boost still running is ended first.
    virtual void extraSpeed(float duration, int amount);
    virtual void extraSpeedCallBack();
    // A new stage every stageLength() points of distance; a new stage brings its boss.
    void updateMapLevel();

    // Camera.
    // Vertical follow of the hero and zoom with his height.
    void updateHorizontalPosition(float dt);
    // The node's y becomes base − offset.
    void calculatePos(stage::Node* node, float offset, float base);
    // The plane ride's lift of the world.
    void planeFlyToSky(int speed);
    void planeLandOnRoad(int speed);
    void updateForPosOffYAdd(float dt);
    void updateForPosOffYMinus(float dt);
    void shake(float duration);
    void resetShake();

    // Lists and pools.
    // A box of a BOX_TYPE from its pool, else new; entered in BoxArray, not parented.
    KXBox* createBoxWithType(int type);
    // Deferred placement: a bare placeholder, built once it comes near the window.
    void addNodeToTransfer(const stage::Vec2& pos, float z, int type);
    void updateTransferArray(float gap);
    void transferNodeToBoxArray(stage::Node* node);
    void updateForRemoveBox(float dt);
    // Clears the level (boxes, placeholders, enemies) and sets leftLine to 0.
    void resetLeftLine();
    void initData();
    void initValues();
    void initBoxFree();
    void initRoadSpriteFree();
    // Freezes and unfreezes the map and everything on it.
    void pause();
    void resume();
    void removeSelfCallBack(stage::Node* node);
    // A BOMB_PARTICLE burst of the effect layer at a point.
    void showEffect(const stage::Vec2& pos, int kind);
    // The first tile sprite of a tile picture's pool, taken out of it; null when
    // the pool is empty (the road then makes a new one).
    stage::Sprite* takeRoadSprite(int index);

    // Road generation (KXMapLayerRoads.cpp).
    void createBaseMap(int length);
    KXRoad* createRoad(int kind);
    void createBoxOnRoad(KXRoad* road);
    KXRoad* createCarRoad();
    void createBoxRoad();
    void createRoadWithBox(int kind, int count);
    void addBossFightRoad();
    void addGoldRoad(bool flag);
    void showEffectRoad(int standEffectType, int height);
    void createRoadAndEnemyWhenPlane();
    KXRoad* createCoinRoadWithName(const std::string& name);
    bool createBoxInRect(const stage::Vec2& left, const stage::Vec2& right, bool force);
    void createBoxCrowd(const stage::Vec2& origin, int glyph);
    void addGameCoinInSin(const stage::Vec2& start, float amplitude, float length, float frequency,
                          bool withBuff, int kind, int step);
    int getRandomBuffInBoxCrowd();
    void createBlockOnAir(const stage::Vec2& pos);

    // Enemies and bosses (KXMapLayerEnemies.cpp).
    KXNpc* createNpcWithType(int type);
    KXNpc* addNpc(const stage::Vec2& pos, int type);
    void removeNpc(stage::Node* npc);
    void createNpcOnRoad(KXRoad* road);
    void updateNpcCreate(float dt);
    KXNpc* createBoss(const stage::Vec2& pos);
    void createBossFriend(const stage::Vec2& pos);
    void updateNpcArray(float dt);
    void slowTheTime();
    void renewTheTime();
    void showFightOverBossEffect();
    void showFightOverBossEffectCallBack();
    void showSpecialHit(const stage::Vec2& pos);
    void showLightPre(const stage::Vec2& pos);
    void showLightPreCallBack(stage::Node* node);

    // Gold area and super-mode boss (KXMapLayerGoldArea.cpp).
    void initGoldPreEffect();
    void initSuperModeBoss();
    void initWords();
    void showGoldPreEffect();
    void hideGoldPreEffect();
    void showGoldArea();
    void showGoldAreaCallBack();
    void showSuperModeBoss();
    void updateForShowWords(float dt);
    void showWords();
    void hideSuperModeBoss();
    void hideSuperModeBossCallBack();
    void fromGoldAreaBackToNormalRoad();

    // Shots and collisions (KXMapLayerShots.cpp).
    KXBox* addBullet(int kind, const stage::Vec2& pos);
    void updateBulletArray(float dt);
    bool collideWithBarrierAndNpc(const stage::Rect& rect, KXBox* box);
    bool collideWithBarrier(const stage::Rect& rect, KXBox* box);
    bool collideWithNpc(const stage::Rect& rect, KXBox* box);
    bool collideWithPlayer(const stage::Rect& rect, KXBox* box);
    void clearBulletBind(stage::Ref* npc);

    // Test access: where the next road piece starts, and the pools.
    float getLeftLine() const { return leftLine; }
    void setLeftLine(float x) { leftLine = x; }
    int getRoadHeightIndex() const { return roadHeightIndex; }
    bool getIsLastRoadBlank() const { return isLastRoadBlank; }
    float getPosOffY() const { return posOffY; }
    BoxList* getBoxFreeArray(int type) const;
    SpriteList* getRoadSpriteFreeArray(int index) const;

    KXMapLayer() = default;

private:
    // Holders of the map's children: their tag is their z-order.
    static constexpr int kBackgroundHolder = 0;
    static constexpr int kWorldHolder = 1;
    // Shots and the enemy planes fly above the road objects.
    static constexpr int kShotZ = 100;
    // The sky and the scene flash are drawn four times as wide as their pictures.
    static constexpr float kWideScale = 4.0f;

    // The run's layers through the registry; null outside a run.
    static KXControlLayer* runControl();
    static KXGameHud* runHud();
    static KXEffectLayer* runEffects();
    static bool isBlackHoleRun();
    // The control layer's 12 s of super mode are running.
    static bool isSuperModeRunning();
    static float windowWidth();
    // The distance of one stage: 32000 points, 320 in a black-hole run.
    static float stageLength();
    // Every random value of the level: one in [0, 1), and (int)(one × range).
    static double draw();
    static int drawInt(int range);
    // The row of the level tables for MapLevel, kept inside them.
    std::size_t mapLevelRow() const;
    stage::Node* worldHolder() const;
    // Road objects, enemies and shots ride with the road at their own speed.
    static void moveWithRoad(KXBox* object, float dt, float gap);
    void initHolders();
    void initEffectPictures(stage::Node* holder);
    // Object Pool: a box leaving play, by either path, goes through here.
    void recycleBox(KXBox* box);
    // The map itself, then every box, enemy and shot.
    void forEverythingOnMap(void (stage::Node::*step)());
    void moveBoxesWithMap(float dt, float gap);
    void buildAhead();
    void layNextPiece();
    void startBossStage();

    // Road placement (KXMapLayerRoads.cpp).
    void placeSegment(KXRoad* road, int overlap);
    KXRoad* laySegment(int tiles, int level, int overlap);
    void layGap(KXRoad* piece, int size, int level);
    void layTrampoline(KXRoad* road, bool placed);
    int layHangingObstacles(KXRoad* road, bool placed);
    void layEnemyPlanes(KXRoad* road);
    void layGroundObstacles(KXRoad* road, bool placed);
    void layGlyphWord(const std::string& word, const stage::Vec2& mid);
    template <class GlyphOf>
    void layGlyphs(int count, const stage::Vec2& mid, GlyphOf glyphOf);
    stage::Size sizeOfKind(int type);

    // Enemies and bosses (KXMapLayerEnemies.cpp).
    // The stage boss of a stage number (any integer), from bossTypeTable.
    static int bossTypeOfStage(int stage);
    // A boss's or an escort's hit points: twice the kind's, times one more for every 8 stages.
    void raiseBossHp(KXNpc* npc) const;
    void endBossFight();
    void killEveryEnemy();

    // Gold area (KXMapLayerGoldArea.cpp).
    // The pet leaves the gold area when no fighting pet is saved.
    void sendAwayUnsavedPet();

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
    stage::Sprite* skySprite = nullptr;
    stage::Sprite* sceneEffectSprite = nullptr;
    stage::Sprite* goldAreaSprite = nullptr;
    ZQMapBgLayer* MapBgLayer = nullptr;
    bool SuperMode = false;
    bool ShowMode = false;
    float SpeedExtra = 0;
    float SpeedOrginal = 0;
    stage::ParticleSystem* goldPreEffect[2] = {nullptr, nullptr};
    float posOffY = 0;
    // Holds the road objects' layer, the enemies and the super-mode boss; the camera moves it.
    stage::Layer* WorldHolder = nullptr;
    stage::Layer* BoxBatchNode = nullptr;
    NodeList* BoxTransferArray = nullptr;                    // owned
    BoxList* BoxArray = nullptr;                             // owned
    BoxList* boxFreeArray[kBoxTypeCount] = {};               // owned
    SpriteList* roadSpriteFreeArray[kRoadSpriteCount] = {};  // owned
    int roadHeightIndex = 0;
    bool isLastRoadBlank = false;
    KXNpc* SuperModeBoss = nullptr;
    stage::Sprite* wordsBg = nullptr;
    stage::Sprite* wordsSprite = nullptr;
    NpcList* NpcArray = nullptr;     // owned
    BoxList* BulletArray = nullptr;  // owned
    KXNpc* CurrentBoss = nullptr;
    bool built = false;
    bool reportedStalledBuild = false;
};
