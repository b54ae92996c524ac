#include "app/ZQTips.h"

#include "app/ZQMenuItemSprite.h"
#include "app/ZQMessageBox.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/media/Sprite.h"
#include "stage/ui/Menu.h"

namespace {

constexpr const char* kTag = "tips";
constexpr const char* kFramePicture = "guide/ydao_jxdb.png";
constexpr const char* kGuidePicture = "jifei/jifei_ren.png";
constexpr const char* kOkPicture = "jifei/start_jh_qd.png";
constexpr float kGuideScale = 0.7f;
// Where the OK picture is missing, an invisible button of this size keeps the
// dialog closable: it blocks every other touch until OK is pressed.
constexpr stage::Size kMissingOkTapArea(120, 60);

// The picture, or null (logged) when it cannot be loaded.
stage::Sprite* picture(const char* file) {
    stage::Sprite* sprite = stage::Sprite::create(file);
    if (sprite == nullptr) STAGE_LOG_WARN(kTag, "tips picture '%s' is missing", file);
    return sprite;
}

stage::Sprite* okPicture() {
    stage::Sprite* sprite = picture(kOkPicture);
    if (sprite != nullptr) return sprite;
    sprite = stage::Sprite::create();
    if (sprite != nullptr) sprite->setContentSize(kMissingOkTapArea);
    return sprite;
}

}  // namespace

void ZQTips::showTips(const char* message, stage::MenuCallback onOk, stage::Node* parent) {
    if (parent == nullptr) {
        STAGE_LOG_WARN(kTag, "no parent to show the tips dialog on");
        return;
    }
    const float windowHeight = stage::Director::get().getWinSize().height;

    ZQMessageBox* box = ZQMessageBox::create();
    if (box == nullptr) return;
    box->setTag(kTipsTag);
    parent->addChild(box, kTipsTag);

    // A missing frame leaves an empty one, so the message and OK still show.
    stage::Sprite* frame = picture(kFramePicture);
    if (frame == nullptr) frame = stage::Sprite::create();
    frame->setPosition(410, windowHeight - 209);
    const float frameHeight = frame->getContentSize().height;

    if (stage::Sprite* guide = picture(kGuidePicture)) {
        guide->setScale(kGuideScale);
        guide->setPosition(-24, frameHeight - 98.5f);
        frame->addChild(guide);
    }
    if (message == nullptr) {
        STAGE_LOG_WARN(kTag, "the tips dialog was given no message picture");
    } else if (stage::Sprite* text = picture(message)) {
        text->setPosition(151, frameHeight - 100);
        frame->addChild(text);
    }

    ZQMenuItemSprite* ok = ZQMenuItemSprite::create(okPicture(), okPicture(), nullptr, std::move(onOk));
    ok->setPosition(404, windowHeight - 287);
    stage::Menu* menu = stage::Menu::create(ok);
    menu->setPosition(0, 0);
    box->setMyMenu(menu);

    box->addChild(frame);
}
