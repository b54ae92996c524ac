#pragma once
// Every object on the road of a run: gap pieces, obstacles, coins, pick-ups,
// rides, boss hazards, gifts and every shot. A sprite with a kind (BOX_TYPE), its
// own gravity and road collision (KXBoxPhysics.cpp) and per-kind effects
// (KXBoxEffects.cpp). The map prebuilds and recycles boxes through one pool per
// kind (Object Pool); KXRoad and KXNpc derive from it.

#include "stage/media/Sprite.h"

class KXActor;
struct BoxBombRow;

// The kinds of BOX_TYPE, 0 .. 57: the size of the kinds' table and of the map's pools.
constexpr int kBoxTypeCount = 58;

// Plain int values: the level tables, the map's pools and the shots pass kinds as int.
enum BOX_TYPE {
    BOX_BLANK = 0,
    BOX_ROAD = 1,
    BOX_ROAD_GAP = 2,
    BOX_ROAD_GOLD = 3,
    BOX_CRATE = 4,
    BOX_STONE = 5,
    BOX_OIL_DRUM = 6,
    BOX_MUD = 7,
    BOX_BOUNCE_STONE = 8,
    BOX_HANG_L = 9,
    BOX_HANG_C = 10,
    BOX_HANG_Y = 11,
    BOX_BOMB_BUCKET = 12,
    BOX_COIN = 13,
    BOX_MOTORBIKE = 14,
    BOX_PLANE = 15,
    BOX_RESERVED_16 = 16,
    BOX_GRAVBOOT_SHIELD = 17,
    BOX_TIME_PLUS = 18,
    BOX_FLY = 19,
    BOX_GIANT = 20,
    BOX_MAGNET = 21,
    BOX_HEAL = 22,
    BOX_SHIELD = 23,
    BOX_RESERVED_24 = 24,
    BOX_BRICK = 25,
    BOX_GLASS = 26,
    BOX_LIGHT_SIGN = 27,
    BOX_ICE = 28,
    BOX_FIRE = 29,
    BOX_HAMMER = 30,
    BOX_RATTAN = 31,
    BOX_GIFT_GOLD = 32,
    BOX_GIFT_STONE = 33,
    BOX_GIFT_TY_BS = 34,
    BOX_GIFT_TY_YQ = 35,
    BOX_GIFT_SPECIAL_1 = 36,
    BOX_GIFT_SPECIAL_2 = 37,
    BOX_GIFT_SPECIAL_3 = 38,
    BOX_GIFT_HZ_1 = 39,
    BOX_GIFT_HZ_2 = 40,
    BOX_GIFT_HZ_3 = 41,
    BOX_RESERVED_42 = 42,
    BOX_RESERVED_43 = 43,
    BOX_PLANE_BULLET = 44,
    BOX_STAR_HAND_BULLET = 45,
    BOX_PET_WHEEL = 46,
    BOX_PET_ARROW = 47,
    BOX_RESERVED_48 = 48,
    BOX_ENEMY_PLANE = 49,
    BOX_LIGHT_BALL = 50,
    BOX_PINK_BALL = 51,
    BOX_ROTATE_BOMB = 52,
    BOX_GREEN_LIGHT = 53,
    BOX_HUILI_BULLET = 54,
    BOX_FLOWER_BOMB = 55,
    BOX_DART = 56,
    BOX_RESERVED_57 = 57,
};

// The road's kinds, 1 to 3, that the hero lands and measures on; unlike the
// collision passes' isRoadPiece, without the blank between segments.
constexpr bool isRoadKind(int type) {
    return type >= BOX_ROAD && type <= BOX_ROAD_GOLD;
}

class KXBox : public stage::Sprite {
public:
    // --- creation (KXBox.cpp) -------------------------------------------------------
    // A box of a kind from the sprite-frame cache; null (logged "Invalid
    // spriteFrameName: %s") when the frame is missing or the kind has no picture.
    static KXBox* createBox(int type);
    // Constructor defaults, the frame, then initData(type); null for a null frame.
    static KXBox* createWithSpriteFrame(stage::SpriteFrame* frame, int type);
    // The picture of a kind, or null for a kind without one (or outside 0..57).
    static const char* getTypeName(int type);

    using stage::Sprite::init;
    bool init(stage::SpriteFrame* frame, int type);

    // Clears IsRemove, IsFlyToDie and IsGiveCoin.
    void reset();
    // What a box taken off the road must lose before it waits in its pool, by
    // either of the map's pooling paths: its own actions (idle bob, tint, fire,
    // pending strike, flight), its aim and flight step; then reset, and its
    // picture, look and values as createBox gave them. Its per-frame update and
    // its decorations with their actions stay, so a reused box moves and looks
    // as its builder expects.
    void prepareForPool();
    // Every box, and every kind, goes back to a pool.
    bool isShouldInFreeArray() const;
    static bool isShouldInFreeArray(int type);

    // Edge points in the parent's space, for the centred anchor.
    stage::Vec2 getLeftPos() const;
    stage::Vec2 getRightPos() const;
    stage::Vec2 getUpPos() const;
    stage::Vec2 geBottomPos() const;

    // --- virtual operations, in slot order ---------------------------------------------
    // Hooks for leaving play and coming back out of a pool; empty here.
    virtual void noParent();
    virtual void yesParent();
    // A point of the parent's space in world space; the zero vector is the box's position.
    virtual stage::Vec2 getWorldPos(const stage::Vec2& point) const;
    virtual float getWorldPositionX() const;
    virtual float getWorldPositionY() const;
    // The brick sinks, the bounce stone plays "jump"; the point is not used.
    virtual void showLandEffect(const stage::Vec2& at);
    // Whether the map takes the box off the road now (removed, or out of the play area).
    virtual bool shouldBeRecycle();
    // False while flying to its aim, else MoveWithMap.
    virtual bool shouldBeMoveWithMap();

    virtual stage::Node* getAimNode() const { return AimNode; }
    virtual void setAimNode(stage::Node* node) { AimNode = node; }
    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }
    virtual int getHp() const { return Hp; }
    virtual void setHp(int hp) { Hp = hp; }
    virtual int getAttackValue() const { return AttackValue; }
    virtual void setAttackValue(int value) { AttackValue = value; }
    virtual bool getIsFlyToDie() const { return IsFlyToDie; }
    virtual void setIsFlyToDie(bool on) { IsFlyToDie = on; }
    virtual bool getIsRemove() const { return IsRemove; }
    virtual void setIsRemove(bool on) { IsRemove = on; }
    virtual bool getIsPervious() const { return IsPervious; }
    virtual void setIsPervious(bool on) { IsPervious = on; }
    virtual float getSpeedScale() const { return SpeedScale; }
    virtual void setSpeedScale(float scale) { SpeedScale = scale; }
    virtual bool getIsGiveCoin() const { return IsGiveCoin; }
    virtual void setIsGiveCoin(bool on) { IsGiveCoin = on; }
    virtual int getAttackAim() const { return AttackAim; }
    virtual void setAttackAim(int aim) { AttackAim = aim; }
    virtual bool getIsCanBeHitBack() const { return IsCanBeHitBack; }
    virtual void setIsCanBeHitBack(bool on) { IsCanBeHitBack = on; }
    virtual bool getIsCanBeDestroyed() const { return IsCanBeDestroyed; }
    virtual void setIsCanBeDestroyed(bool on) { IsCanBeDestroyed = on; }
    virtual bool getIsCanHitBarrier() const { return IsCanHitBarrier; }
    virtual void setIsCanHitBarrier(bool on) { IsCanHitBarrier = on; }
    virtual bool getIsIgnoreBlank() const { return IsIgnoreBlank; }
    virtual void setIsIgnoreBlank(bool on) { IsIgnoreBlank = on; }
    virtual bool getMoveWithMap() const { return MoveWithMap; }
    virtual void setMoveWithMap(bool on) { MoveWithMap = on; }
    virtual float getFlyToAimSpeed() const { return FlyToAimSpeed; }
    virtual void setFlyToAimSpeed(float speed) { FlyToAimSpeed = speed; }

    // Per-kind initialisation; also starts the per-frame update.
    virtual void initData(int type);
    // Asked when the box overlaps a gap piece; true ends the collision pass. False
    // here: gap pieces are ground for ordinary objects.
    virtual bool collideWithRoadGap(KXBox* gap);
    // The reactions after a collision pass that found contact.
    virtual void showCollideVerticalEffect();
    virtual void showCollideHorizontalEffect();

    virtual bool getIsOnLand() const { return IsOnLand; }
    virtual void setIsOnLand(bool on) { IsOnLand = on; }
    virtual bool getIsOnBlock() const { return IsOnBlock; }
    virtual void setIsOnBlock(bool on) { IsOnBlock = on; }
    virtual float getGravity() const { return Gravity; }
    virtual void setGravity(float gravity) { Gravity = gravity; }
    virtual float getSpeed() const { return Speed; }
    virtual void setSpeed(float speed) { Speed = speed; }
    virtual int getStandHighLevel() const { return StandHighLevel; }
    virtual void setStandHighLevel(int level) { StandHighLevel = level; }
    virtual bool getIsIgnoreGravity() const { return IsIgnoreGravity; }
    virtual void setIsIgnoreGravity(bool on) { IsIgnoreGravity = on; }
    virtual bool getIsIgnoreBarrier() const { return IsIgnoreBarrier; }
    virtual void setIsIgnoreBarrier(bool on) { IsIgnoreBarrier = on; }

    // (0, 0, content size) through the node-to-world transform: every collision
    // test of boxes, the hero and the map uses it.
    stage::Rect boundingBox() const override;

    // --- physics, collisions and flight (KXBoxPhysics.cpp) ----------------------------------
    // Visibility, gravity, then road collision.
    void update(float dt) override;
    void updateForShowAndHide(float dt);
    void updateGravityEffect(float dt);
    void updateCollide(float dt);
    // Sets Speed when on land, or always with force.
    void jump(float speed, bool force = false);
    // Starts homing in on a node (ignored while removed or already flying).
    void flyToAim(stage::Node* aim, float speed);
    void updateForMoveToAim(float dt);
    // A straight flight to a point of the parent's space, then remove.
    void bulletFly(const stage::Vec2& target, float speed);
    void bulletFlyCallBack();
    // Marks the box for the map's next recycling pass and stops its aim, flight
    // and own actions.
    void remove();

    // --- effects (KXBoxEffects.cpp) -------------------------------------------------------
    // The box's end: bookkeeping, sound, burst or animation, then remove. The
    // point is not used.
    void showBombEffect(const stage::Vec2& at);
    // The hero landed on, or bumped into, an object that is no road piece.
    void showCollideEffect();
    // The kind's idle behaviour, `delay` seconds from now.
    void showSelfEffect(float delay);
    void showSelfEffectCallBack();
    void showLightAttack();
    void boxHarmmerNumberCallBack();
    void boxHarmmerBomb();
    // An enemy shot knocked back by the hero.
    void showBeHitEffect();

    KXBox();

protected:
    // Fields without an initialiser here take theirs from applyDefaults, which a
    // box coming back out of its pool goes through again.
    // Remaining steps of the hammer's count-down.
    int hammerCount;
    stage::Node* AimNode = nullptr;  // not owned
    int Type = 0;
    int Hp;
    int AttackValue;
    bool IsFlyToDie = false;
    bool IsRemove = false;
    bool IsPervious = false;
    float SpeedScale;
    bool IsGiveCoin = false;
    int AttackAim;
    bool IsCanBeHitBack;
    bool IsCanBeDestroyed = false;
    bool IsCanHitBarrier = false;
    bool IsIgnoreBlank;
    bool MoveWithMap;
    float FlyToAimSpeed;
    bool IsOnLand;
    bool IsOnBlock;
    float Gravity;
    float Speed;
    int StandHighLevel = 0;
    bool IsIgnoreGravity;
    bool IsIgnoreBarrier;
    // Contact found in the current collision pass.
    bool isCollideVertical = false;
    bool isCollideHorizontal = false;

    // Runs a pack animation on a node forever; a missing animation is skipped.
    static void playAnimationForever(stage::Node* node, const char* animation);

private:
    // The kind's flags (solid, breakable, aim, a ride's physics).
    void applyKindValues(int type);
    void applyCollisionSize(int type);
    // The values every box is made with; a pooled box gets them back.
    void applyDefaults();
    void restoreAsBuilt();
    void addDecorations(int type);
    // The steps of showBombEffect: the obstacle's task, combo and score; what it
    // shows; what it pays or costs once it has ended.
    void countBreak();
    void showBombAt(const BoxBombRow& row);
    void payAfterEnd();
    void startHammerCountDown();
    void settleIce();
    // The walk of a collision pass over the map's road pieces; false when a gap
    // piece ended the pass. Then the steps against one piece.
    bool collideWithPieces(stage::Vec2& next);
    bool isRoadPieceFor(const KXBox* piece) const;
    void pushOutOf(const stage::Rect& body, const stage::Rect& ground, const KXBox& piece, stage::Vec2& next);
    void startRattanThorn();
};
