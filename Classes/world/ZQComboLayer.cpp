/*
 * Drives the combo display with one flag, showing, and timed actions as its clock. A hit enters
 * through showCombo, which opens a combo or adds to the running one and then restarts the hold;
 * when the hold runs out it calls hideCombo, whose slide ends in hideComboCallBack. Slides run on
 * the panel and the hold runs on the layer, each under its own tag, so either can be stopped
 * alone.
 */
#include "world/ZQComboLayer.h"

#include <string>

#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/media/LabelAtlas.h"
#include "stage/media/Sprite.h"

namespace {

constexpr const char* kTag = "combo";

// Left of the visible area; the panel shows 190 points to the right of it and
// hides 190 points to the left.
constexpr stage::Vec2 kStartPoint = {-100, 335};
// x is -100 + 190 = 90 when shown and -100 - 190 = -290 when hidden.
constexpr stage::Vec2 kShownPoint = {kStartPoint.x + 190, kStartPoint.y};
constexpr stage::Vec2 kHiddenPoint = {kStartPoint.x - 190, kStartPoint.y};

constexpr int kSlideActionTag = 11;
constexpr int kHoldActionTag = 12;
constexpr float kSlideInSeconds = 0.3f;
constexpr float kSlideOutSeconds = 0.15f;
// A combo ends when no hit comes for this long.
constexpr float kHoldSeconds = 2.5f;

constexpr const char* kPanelPicture = "game/game_lj.png";
constexpr const char* kDigitsPicture = "game/game_lj_0.png";
constexpr int kDigitWidth = 26;
constexpr int kDigitHeight = 38;
constexpr float kLabelX = 49;
constexpr float kLabelBelowTop = 34;

}  // namespace

ZQComboLayer* ZQComboLayer::create() {
    return stage::createObject<ZQComboLayer>();
}

bool ZQComboLayer::init() {
    if (!stage::Layer::init()) return false;

    panel = stage::Sprite::create(kPanelPicture);
    if (panel == nullptr) {
        // The counter still counts; it just has nothing to show.
        STAGE_LOG_WARN(kTag, "no combo panel picture %s", kPanelPicture);
        panel = stage::Sprite::create();
    }
    panel->setPosition(kStartPoint);
    addChild(panel);

    // A child of the panel, so it slides along with it. It may be null, hence the tests in
    // showCombo.
    countLabel = stage::LabelAtlas::create("0", kDigitsPicture, kDigitWidth, kDigitHeight, '0');
    if (countLabel != nullptr) {
        countLabel->setPosition(kLabelX, panel->getContentSize().height - kLabelBelowTop);
        countLabel->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        panel->addChild(countLabel);
    }
    showing = false;
    return true;
}

void ZQComboLayer::onEnter() {
    stage::Layer::onEnter();
}

void ZQComboLayer::onExit() {
    stage::Layer::onExit();
}

void ZQComboLayer::onEnterTransitionDidFinish() {
    stage::Layer::onEnterTransitionDidFinish();
}

void ZQComboLayer::showCombo(int n) {
    using namespace stage;
    // n counts from the second hit on: calls with 3 and then 2 show 1 and then 3.
    if (!showing) {
        showing = true;
        count = 1;
        setVisible(true);
        panel->setPosition(kStartPoint);
        if (countLabel != nullptr) countLabel->setString(std::to_string(count));
        // A hit can land during the slide-out. Stopping that slide also drops its closing call,
        // which would otherwise hide the layer in the middle of the new combo.
        panel->stopActionByTag(kSlideActionTag);
        Action* slideIn = MoveTo::create(kSlideInSeconds, kShownPoint);
        slideIn->setTag(kSlideActionTag);
        panel->runAction(slideIn);
    } else {
        count += n;
        if (countLabel != nullptr) {
            countLabel->setString(std::to_string(count));
            // Both scales are absolute, so a pop cut short by the next hit still ends at 1.
            countLabel->stopAllActions();
            countLabel->runAction(
                Sequence::create(ScaleTo::create(0.1f, 1.45f), ScaleTo::create(0.06f, 1.0f)));
        }
    }

    // Every hit restarts the hold.
    stopActionByTag(kHoldActionTag);
    Action* hold =
        Sequence::create(DelayTime::create(kHoldSeconds), CallFunc::create([this] { hideCombo(); }));
    hold->setTag(kHoldActionTag);
    runAction(hold);
}

void ZQComboLayer::hideCombo() {
    using namespace stage;
    // Cleared before the slide starts, so a hit during those 0.15 s opens a new combo instead of
    // adding to the old one.
    showing = false;
    panel->stopActionByTag(kSlideActionTag);
    Action* slideOut = Sequence::create(MoveTo::create(kSlideOutSeconds, kHiddenPoint),
                                        CallFunc::create([this] { hideComboCallBack(); }));
    slideOut->setTag(kSlideActionTag);
    panel->runAction(slideOut);
}

void ZQComboLayer::hideComboCallBack() {
    setVisible(false);
}
