/*
 * Slides a popup in from above and out again, and gives it a close button. A popup is opened with
 * bornOnLayer; a press on the button reaches closeSelf through backItemClick, and the end of the
 * slide out calls closeSelfCallBack, which removes the popup.
 */
#include "app/ZQCoverLayer.h"

#include "app/ZQMenuItemSprite.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/media/Sprite.h"
#include "stage/ui/Menu.h"

namespace {

constexpr const char* kTag = "popup";
constexpr stage::Vec2 kHiddenPosition(0, 600);
constexpr stage::Vec2 kShownPosition(0, 0);
constexpr float kSlideInSeconds = 0.3f;
constexpr float kSlideOutSeconds = 0.2f;
// Where the close button's picture is missing, an invisible button of this size
// keeps the popup closable.
constexpr stage::Size kMissingPictureTapArea(60, 60);

// Falls back to a blank sprite with a set size, since a sprite without a picture would offer no
// area to tap.
stage::Sprite* closeButtonPicture(const char* picture) {
    stage::Sprite* sprite = stage::Sprite::create(picture);
    if (sprite != nullptr) return sprite;
    STAGE_LOG_WARN(kTag, "close button picture '%s' is missing: the button is invisible", picture);
    sprite = stage::Sprite::create();
    if (sprite != nullptr) sprite->setContentSize(kMissingPictureTapArea);
    return sprite;
}

}  // namespace

ZQCoverLayer* ZQCoverLayer::create() {
    return stage::createObject<ZQCoverLayer>();
}

bool ZQCoverLayer::init() {
    if (!ZQModalLayer::init()) return false;
    // Clears the menu, so a subclass has to call setMyMenu after init and before addBackMenu.
    myMenu = nullptr;
    return true;
}

void ZQCoverLayer::bornOnLayer(stage::Node* parent, int zOrder) {
    if (parent == nullptr) {
        STAGE_LOG_WARN(kTag, "no parent to open the popup on");
        return;
    }
    // Set before the popup joins the parent, so it is not shown at its final place before the
    // slide.
    setPosition(kHiddenPosition);
    // On a running parent the enter handlers run inside this call, so the popup
    // claims touches from the start of its slide.
    parent->addChild(this, zOrder);
    runAction(stage::EaseSineOut::create(stage::MoveTo::create(kSlideInSeconds, kShownPosition)));
}

void ZQCoverLayer::closeSelf() {
    // The removal is a step of the sequence, so it cannot come before the 0.2 s slide has
    // finished.
    runAction(stage::Sequence::create(stage::MoveTo::create(kSlideOutSeconds, kHiddenPosition),
                                      stage::CallFunc::create([this] { closeSelfCallBack(); })));
}

void ZQCoverLayer::closeSelfCallBack() {
    removeFromParent(true);
}

void ZQCoverLayer::addBackMenu(const char* picture, const stage::Vec2& position) {
    if (myMenu == nullptr) return;
    if (picture == nullptr) {
        STAGE_LOG_WARN(kTag, "addBackMenu: no picture given");
        picture = "";
    }
    // The two button states get a sprite each, as the item takes them as separate nodes.
    stage::Sprite* normal = closeButtonPicture(picture);
    stage::Sprite* selected = closeButtonPicture(picture);
    ZQMenuItemSprite* item = ZQMenuItemSprite::create(normal, selected, nullptr,
                                                      stage::menuHandler(this, &ZQCoverLayer::backItemClick));
    if (item == nullptr) return;
    myMenu->addChild(item);
    item->setPosition(position);
    backItem = item;
}

void ZQCoverLayer::backItemClick(stage::Ref* /*sender*/) {
    closeSelf();
}
