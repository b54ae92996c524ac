/*
 * Assembles a button from its state images and drives its pressed look. Creation centres the
 * images, lays a blended copy of the selected picture over that picture, and takes the size of the
 * normal image as the size of the button. From then on selected() and unselected() work as a pair:
 * one lowers the active children by the gap and may enlarge the button, the other undoes both. The
 * two share the list of active children, which addSprite and addActiveChild fill and
 * removeAllActiveChild empties.
 */
#include "app/ZQMenuItemSprite.h"

#include <cstdint>
#include <iterator>

#include "app/KXGameSound.h"
#include "stage/base/Log.h"
#include "stage/media/Sprite.h"
#include "stage/platform/GameRandom.h"

namespace {

constexpr const char* kTag = "button";
constexpr float kPressedScale = 1.05f;
constexpr stage::Color3B kPressedTint{254, 230, 200};
constexpr std::uint8_t kPressedOpacity = 230;
constexpr std::uint8_t kGlowOpacity = 100;
constexpr int kGlowBlendIndex = 8;  // GL_SRC_ALPHA, GL_ONE: additive
constexpr int kSpriteZOrder = 20;
constexpr int kActiveChildZOrder = 10;
// The share of the button's height at which an added sprite is placed: on a button 100 high it
// sits at y = 59, a little above the middle.
constexpr float kSpriteHeightFactor = 0.59f;

// Entries 1 and 2, and 9 and 10, are equal, so a random pick lands on those two
// blends twice as often as on the others.
constexpr stage::BlendFunc kBlendTable[] = {
    {stage::BLEND_ONE, stage::BLEND_ONE},
    {stage::BLEND_ONE, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_ONE, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_ONE, stage::BLEND_DST_ALPHA},
    {stage::BLEND_SRC_COLOR, stage::BLEND_ONE},
    {stage::BLEND_SRC_COLOR, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_SRC_COLOR, stage::BLEND_ONE_MINUS_SRC_ALPHA},
    {stage::BLEND_ONE_MINUS_SRC_COLOR, stage::BLEND_DST_ALPHA},
    {stage::BLEND_SRC_ALPHA, stage::BLEND_ONE},
    {stage::BLEND_SRC_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_SRC_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_DST_ALPHA, stage::BLEND_ONE_MINUS_SRC_COLOR},
    {stage::BLEND_ONE_MINUS_DST_COLOR, stage::BLEND_ONE},
};
// Taken from the table itself, so the modulo and the range check in showBlendFuncEffect follow
// when an entry is added or removed.
constexpr int kBlendCount = static_cast<int>(std::size(kBlendTable));

}  // namespace

ZQMenuItemSprite* ZQMenuItemSprite::create(stage::Node* normal, stage::Node* selected, stage::Node* disabled,
                                           stage::MenuCallback callback) {
    return stage::createObject<ZQMenuItemSprite>(&ZQMenuItemSprite::initWithNormalSprite, normal, selected,
                                                 disabled, std::move(callback));
}

bool ZQMenuItemSprite::initWithNormalSprite(stage::Node* normal, stage::Node* selected, stage::Node* disabled,
                                            stage::MenuCallback callback) {
    // The engine keeps a selected image that is the normal node as the normal
    // image only; the tint and glow below then give that button its look at all times.
    if (!initWithImages(normal, selected, disabled, std::move(callback))) return false;
    // Only a warning: creation goes on, and the size step below is skipped when there is no normal
    // image to measure.
    if (normal == nullptr) STAGE_LOG_WARN(kTag, "a button without a normal image has no size");
    centreImage(normal);
    centreImage(selected);
    centreImage(disabled);
    addGlow(selected);
    if (getNormalImage() != nullptr) setContentSize(getNormalImage()->getContentSize());
    // Cascading makes a colour or opacity set on the button reach its images and added children
    // too, so the whole button can be tinted or faded with one call.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void ZQMenuItemSprite::centreImage(stage::Node* image) {
    // Any of the three images may be missing, so null is let through here and not checked by the
    // caller.
    if (image == nullptr) return;
    image->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
    // Worked out once from the size the button has at this moment; an image does not follow a
    // later change of size.
    image->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void ZQMenuItemSprite::addGlow(stage::Node* selectedImage) {
    // Drawn whether or not a glow can be made, so every button takes exactly one
    // value from the game's random sequence.
    const stage::BlendFunc glowBlend = showBlendFuncEffect(kGlowBlendIndex);
    if (selectedImage == nullptr) {
        STAGE_LOG_WARN(kTag, "a button without a selected image has no pressed look");
        return;
    }
    // The glow needs a sprite frame to copy, so a selected image that is some other kind of node
    // gives null here. Such a button still gets the tint and opacity below, just no glow.
    auto* picture = dynamic_cast<stage::Sprite*>(selectedImage);
    stage::Sprite* glow =
        picture != nullptr ? stage::Sprite::createWithSpriteFrame(picture->getSpriteFrame()) : nullptr;
    if (glow != nullptr) {
        const stage::Size size = selectedImage->getContentSize();
        // The glow is a child of the selected image, so its position is in that image's own space:
        // half the size puts it on the centre. It also shows and hides together with that image.
        glow->setPosition(size.width / 2, size.height / 2);
        selectedImage->addChild(glow);
    } else {
        STAGE_LOG_WARN(kTag, "the selected image shows no sprite frame: the button has no glow");
    }
    selectedImage->setColor(kPressedTint);
    selectedImage->setOpacity(kPressedOpacity);
    if (glow == nullptr) return;
    glow->setBlendFunc(glowBlend);
    glow->setOpacity(kGlowOpacity);
}

stage::BlendFunc ZQMenuItemSprite::showBlendFuncEffect(int index) {
    const double u = stage::GameRandom::get().nextUnit();
    // The fraction is scaled to a whole number and wrapped into the table: u = 0.5 gives 50, and
    // 50 % 13 picks entry 11.
    const int randomEntry = static_cast<int>(u * 100) % kBlendCount;
    // -1 is the regular way to ask for a random entry, so it is answered before the range check
    // and logs nothing.
    if (index == -1) return kBlendTable[randomEntry];
    if (index < 0 || index >= kBlendCount) {
        STAGE_LOG_WARN(kTag, "blend index %d is outside -1..%d, a random entry is used", index,
                       kBlendCount - 1);
        return kBlendTable[randomEntry];
    }
    return kBlendTable[index];
}

void ZQMenuItemSprite::selected() {
    stage::MenuItemSprite::selected();
    // The shift is relative, so each call must be matched by one unselected() with the same gap
    // and the same children. With a gap of 5 a child at y = 40 goes to 35 and back to 40; changing
    // the gap in between would leave it displaced.
    for (const stage::RefPtr<stage::Node>& child : activeChildren)
        child->setPositionY(child->getPositionY() - activeGap);
    if (scaleWithSelected) setScale(kPressedScale);
    // Only queued: the sound plays on a later frame, under the queue's limits.
    KXGameSound::sharedEngine()->playEffectById(touchSound, false, false);
}

void ZQMenuItemSprite::unselected() {
    stage::MenuItemSprite::unselected();
    for (const stage::RefPtr<stage::Node>& child : activeChildren)
        child->setPositionY(child->getPositionY() + activeGap);
    // Sets the scale to exactly 1, whatever it was before the press.
    if (scaleWithSelected) setScale(1.0f);
}

void ZQMenuItemSprite::setEnabled(bool enabled) {
    stage::MenuItemSprite::setEnabled(enabled);
}

void ZQMenuItemSprite::addSprite(stage::Sprite* sprite) {
    if (sprite == nullptr) {
        STAGE_LOG_WARN(kTag, "addSprite: no sprite given");
        return;
    }
    sprite->setPosition(getContentSize().width / 2, getContentSize().height * kSpriteHeightFactor);
    addChild(sprite, kSpriteZOrder);
    // The list keeps its own reference beside the parent's, so the press handlers can go on moving
    // the sprite without checking that it still exists.
    activeChildren.emplace_back(sprite);
}

void ZQMenuItemSprite::addActiveChild(stage::Node* node) {
    if (node == nullptr) {
        STAGE_LOG_WARN(kTag, "addActiveChild: no node given");
        return;
    }
    // Unlike addSprite this leaves the node's position to the caller, and the lower z order draws
    // it behind a sprite added that way.
    addChild(node, kActiveChildZOrder);
    activeChildren.emplace_back(node);
}

void ZQMenuItemSprite::removeAllActiveChild() {
    for (const stage::RefPtr<stage::Node>& child : activeChildren)
        child->removeFromParent(true);
    // Cleared only after the loop, because the loop still walks these references; from here on a
    // press moves nothing until new children are added.
    activeChildren.clear();
}
