/*
 * Makes road objects by kind and brings pooled ones back to the same state. createBox finds the
 * picture, init hands the kind to initData, and that sets the flags, the collision size and the
 * decorations and starts the per-frame update. prepareForPool repeats the value steps but not the
 * decorations, which stay attached. The content size doubles as the collision size, so the edge
 * points and the bounding box follow from it.
 */
#include "world/KXBox.h"

#include "app/AnimatePacker3.h"
#include "app/Singleton.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/media/Animate.h"
#include "stage/media/SpriteFrameCache.h"
#include "world/KXBoxLooks.h"
#include "world/KXBoxTable.h"
#include "world/KXGameMediator.h"

namespace {

using namespace box_looks;

constexpr const char* kLogTag = "world";

// Decoration children: their tags, and where they sit.
constexpr int kGlowTag = 15;
constexpr int kGlowZ = 15;
constexpr int kPointerTag = 10;
constexpr int kPointerZ = 10;
constexpr int kBackZ = -1;
constexpr int kArrowGlowTag = 17;
constexpr int kWheelTag = 16;

constexpr float kPointerDrop = 30;
constexpr float kPointerHalfCycle = 0.5f;
constexpr stage::Vec2 kBikeWheelBack(45, 18);
constexpr stage::Vec2 kBikeWheelFront(111, 18);
constexpr stage::Vec2 kArrowGlowPosition(-20, 28);
constexpr float kArrowGlowPulse = 0.1f;
constexpr float kArrowGlowScale = 0.9f;
constexpr float kThornX = 44.5f;
constexpr float kThornBelowTop = 28;

bool isPickUpGlowKind(int type) {
    return type >= BOX_RESERVED_16 && type <= BOX_RESERVED_24;
}

stage::Sprite* frameSprite(const char* name) {
    return stage::Sprite::createWithSpriteFrameName(name);
}

// Adds a decoration unless the box already has a child of its tag (a second
// initData must not stack them).
stage::Sprite* addTaggedChild(stage::Node* parent, const char* name, int z, int tag) {
    // Null can also mean that the child is already there, so callers place and animate a new child
    // only and do not start its action twice.
    if (parent->getChildByTag(tag) != nullptr) return nullptr;
    stage::Sprite* child = frameSprite(name);
    if (child == nullptr) return nullptr;
    parent->addChild(child, z, tag);
    return child;
}

stage::Vec2 centreOf(const stage::Node* node) {
    const stage::Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

void addBobbingPointer(KXBox* box) {
    if (box->getChildByTag(kPointerTag) != nullptr) return;
    stage::Sprite* pointer = frameSprite("game_kc_jt1.png");
    if (pointer == nullptr) return;
    const stage::Size& size = box->getContentSize();
    // Rests the pointer's lower edge on the top of the box: for a box 80 high and a pointer 20
    // high, its centre goes to y = 90.
    pointer->setPosition(size.width / 2, size.height + pointer->getContentSize().height / 2);
    pointer->runAction(bobForever(kPointerDrop, kPointerHalfCycle));
    box->addChild(pointer, kPointerZ, kPointerTag);
}

void addBikeWheel(KXBox* box, const stage::Vec2& at) {
    stage::Sprite* wheel = frameSprite("mot_lunt.png");
    if (wheel == nullptr) return;
    wheel->setPosition(at);
    box->addChild(wheel, kBackZ);
}

}  // namespace

KXBox::KXBox() {
    applyDefaults();
}

// Must set every field that the header leaves without an initialiser. One left out would start
// with an indeterminate value and carry its last value through the pool into the next use.
void KXBox::applyDefaults() {
    Hp = -1;
    AttackValue = 0;
    SpeedScale = 0;
    AttackAim = 0;
    IsCanBeHitBack = true;
    IsIgnoreBlank = false;
    MoveWithMap = true;
    FlyToAimSpeed = 1000;
    IsOnLand = false;
    IsOnBlock = false;
    Gravity = 3500;
    Speed = 0;
    // By default a box neither falls nor meets the road. applyKindValues switches both on for the
    // rides, so it has to run after this method.
    IsIgnoreGravity = true;
    IsIgnoreBarrier = true;
    hammerCount = 0;
}

KXBox* KXBox::createBox(int type) {
    const char* name = getTypeName(type);
    if (name == nullptr) {
        STAGE_LOG_ERROR(kLogTag, "KXBox::createBox: kind %d has no picture", type);
        return nullptr;
    }
    stage::SpriteFrame* frame = stage::SpriteFrameCache::get().spriteFrameByName(name);
    // Only logs: the null frame goes on to createWithSpriteFrame, which returns null for it.
    if (frame == nullptr) STAGE_LOG_ERROR(kLogTag, "Invalid spriteFrameName: %s", name);
    return createWithSpriteFrame(frame, type);
}

KXBox* KXBox::createWithSpriteFrame(stage::SpriteFrame* frame, int type) {
    if (frame == nullptr) return nullptr;
    return stage::createObject<KXBox>(frame, type);
}

bool KXBox::init(stage::SpriteFrame* frame, int type) {
    // The frame has to be in place before initData, which takes the collision size from it and
    // measures the decorations from the content size.
    if (!initWithSpriteFrame(frame)) return false;
    initData(type);
    return true;
}

const char* KXBox::getTypeName(int type) {
    const BoxKindRow* row = boxKindRow(type);
    return row == nullptr ? nullptr : row->picture;
}

void KXBox::initData(int type) {
    setType(type);
    applyKindValues(type);
    // Runs before applyCollisionSize, so this glow is centred on the size the picture gave the
    // box, whereas a gift's glow is centred on the collision size.
    if (isPickUpGlowKind(type)) {
        if (stage::Sprite* glow = addTaggedChild(this, "fireball_normal.png", kGlowZ, kGlowTag))
            glow->setPosition(centreOf(this));
    }
    // Has to come before addDecorations, which places the pointer, the thorn and the centred
    // children by the content size set here.
    applyCollisionSize(type);
    addDecorations(type);
    scheduleUpdate();
}

void KXBox::applyKindValues(int type) {
    // A kind without a row comes out pervious and unbreakable.
    const BoxKindRow* row = boxKindRow(type);
    IsPervious = row == nullptr || !row->solid;
    IsCanBeDestroyed = row != nullptr && row->breaks;
    IsCanHitBarrier = false;
    StandHighLevel = 1;
    if (isHeroSideShot(type)) AttackAim = 0;
    // Kinds 49 to 57 get 1; a new box of another kind keeps the 0 from applyDefaults.
    if (type >= BOX_ENEMY_PLANE && type <= BOX_RESERVED_57) AttackAim = 1;
    // The rides fall onto the road and stand on it.
    if (type == BOX_MOTORBIKE || type == BOX_PLANE) {
        IsIgnoreGravity = false;
        IsIgnoreBarrier = false;
    }
}

void KXBox::applyCollisionSize(int type) {
    const BoxKindRow* row = boxKindRow(type);
    // Without a row or a frame the content size stays as it was.
    if (row == nullptr) return;
    const stage::SpriteFrame* frame = getSpriteFrame();
    if (frame == nullptr) return;
    // Scales the frame's original size, not the current content size, so repeated calls do not
    // shrink the box further. A 100 by 60 picture with factors 0.8 and 0.5 gives 80 by 30 each
    // time.
    const stage::Size& picture = frame->getOriginalSize();
    setContentSize({picture.width * row->collideWidth, picture.height * row->collideHeight});
}

void KXBox::addDecorations(int type) {
    const stage::Size size = getContentSize();
    switch (type) {
        case BOX_MOTORBIKE:
            addBobbingPointer(this);
            addBikeWheel(this, kBikeWheelBack);
            addBikeWheel(this, kBikeWheelFront);
            break;
        case BOX_PLANE:
            addBobbingPointer(this);
            break;
        case BOX_RATTAN:
            if (stage::Sprite* thorn = addTaggedChild(this, "boss_jin_1.png", 0, kThornTag)) {
                thorn->setAnchorPoint({0.5f, 0});
                // The thorn's foot is measured down from the top of the collision size: in a box
                // 100 high it stands at y = 72.
                thorn->setPosition(kThornX, size.height - kThornBelowTop);
            }
            break;
        case BOX_ENEMY_PLANE:
            if (stage::Sprite* trail = addTaggedChild(this, "eff_stufffly.png", 0, kTrailTag)) {
                // The anchor at a fifth of the width puts most of the trail to the right of the
                // box's centre.
                trail->setAnchorPoint({0.2f, 0.5f});
                trail->setPosition(centreOf(this));
            }
            break;
        case BOX_PET_ARROW:
            IsCanHitBarrier = false;
            if (stage::Sprite* glow = addTaggedChild(this, "EFF_CW_CW3C.png", kBackZ, kArrowGlowTag)) {
                glow->setPosition(kArrowGlowPosition);
                // Shrinks to 0.9 and grows back to 1 in 0.1 s each, so one pulse lasts 0.2 s and
                // ends at the scale where the next begins.
                glow->runAction(
                    forever(stage::Sequence::create(stage::ScaleTo::create(kArrowGlowPulse, kArrowGlowScale),
                                                    stage::ScaleTo::create(kArrowGlowPulse, 1.0f))));
            }
            playAnimationForever(this, "arrow_bullet");
            break;
        case BOX_PET_WHEEL:
            IsCanHitBarrier = false;
            if (stage::Sprite* wheel = addTaggedChild(this, "lun2.png", 0, kWheelTag)) {
                wheel->setPosition(centreOf(this));
                // A whole turn ends at the angle where it began, so the endless repeat shows no
                // jump.
                wheel->runAction(forever(stage::RotateBy::create(kSpinSeconds, -360)));
            }
            break;
        default:
            break;
    }
    // Shares its tag with the pick-up glow, so a kind in both groups would still carry a single
    // glow.
    if (isGiftKind(type)) {
        if (stage::Sprite* glow = addTaggedChild(this, "fireball_normal.png", kGlowZ, kGlowTag))
            glow->setPosition(centreOf(this));
    }
}

void KXBox::playAnimationForever(stage::Node* node, const char* animation) {
    stage::Animate* animate = Singleton<AnimatePacker3>::getInstance()->getAnimate(animation);
    if (animate == nullptr) {
        STAGE_LOG_WARN(kLogTag, "KXBox: no animation %s", animation);
        return;
    }
    node->runAction(forever(animate));
}

void KXBox::reset() {
    IsRemove = false;
    IsFlyToDie = false;
    IsGiveCoin = false;
}

void KXBox::prepareForPool() {
    // Comes before the look is restored, because a tint or flight still running would change the
    // box again while it waits or in its next use.
    stopAllActions();
    AimNode = nullptr;
    // The flight step is a scheduled callback, not an action, so stopAllActions does not end it.
    unschedule(&KXBox::updateForMoveToAim);
    reset();
    restoreAsBuilt();
}

// Builders set only what they need (a gift's scale and flight, a settled ice's
// block picture): the next one starts from a box as createBox makes it.
void KXBox::restoreAsBuilt() {
    const char* name = getTypeName(Type);
    stage::SpriteFrame* frame =
        name == nullptr ? nullptr : stage::SpriteFrameCache::get().spriteFrameByName(name);
    // The picture goes back first, because applyCollisionSize below reads the current frame; a
    // settled ice would otherwise get its size from the block picture.
    if (frame != nullptr) setSpriteFrame(frame);
    setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    setScale(1.0f);
    setRotation(0);
    setOpacity(255);
    setColor(stage::Color3B::white());
    // The same order as at creation: with the defaults applied last, a ride would lose its gravity
    // and its road collision.
    applyDefaults();
    applyKindValues(Type);
    applyCollisionSize(Type);
}

bool KXBox::isShouldInFreeArray() const {
    return isShouldInFreeArray(Type);
}

bool KXBox::isShouldInFreeArray(int /*type*/) {
    return true;
}

// Like the other edge points, this uses the content size without the box's scale or rotation: at x
// = 200 with a width of 80 the left edge is 160.
stage::Vec2 KXBox::getLeftPos() const {
    return {getPositionX() - getContentSize().width / 2, getPositionY()};
}

stage::Vec2 KXBox::getRightPos() const {
    return {getPositionX() + getContentSize().width / 2, getPositionY()};
}

stage::Vec2 KXBox::getUpPos() const {
    return {getPositionX(), getPositionY() + getContentSize().height / 2};
}

stage::Vec2 KXBox::geBottomPos() const {
    return {getPositionX(), getPositionY() - getContentSize().height / 2};
}

void KXBox::noParent() {}

void KXBox::yesParent() {}

stage::Vec2 KXBox::getWorldPos(const stage::Vec2& point) const {
    const stage::Vec2 local = point == stage::Vec2() ? getPosition() : point;
    const stage::Node* parent = getParent();
    // Without a parent there is no space to convert from, so the point comes back unchanged.
    return parent == nullptr ? local : parent->convertToWorldSpace(local);
}

float KXBox::getWorldPositionX() const {
    return getWorldPos({}).x;
}

float KXBox::getWorldPositionY() const {
    return getWorldPos({}).y;
}

stage::Rect KXBox::boundingBox() const {
    const stage::Size& size = getContentSize();
    // The transform takes in the position, scale and rotation of the box and its ancestors, so
    // boxes under different parents can be compared directly. The result is in world space, unlike
    // the edge points above.
    return nodeToWorldTransform().apply(stage::Rect(0, 0, size.width, size.height));
}
