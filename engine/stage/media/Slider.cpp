/*
 * Turns a finger's place on a horizontal track into a value within a range and shows that value
 * through the thumb and the progress picture. The touch methods convert the point with
 * valueForWorldPoint and pass it to setValue, which clamps, lays out the parts and only then sends
 * ValueChanged, so handlers find the slider already up to date. selected_ marks a held thumb and
 * decides whether moves and ends count. Handlers are game code that may drop the slider or change
 * the handler list, hence the keepAlive references and the copied list.
 */
#include "stage/media/Slider.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/TouchDispatcher.h"
#include "stage/media/Sprite.h"

namespace stage {

namespace {
constexpr const char* kTag = "slider";
}

Slider* Slider::create(Node* background, Node* progress, Node* thumb) {
    return createObject<Slider>(&Slider::initWithParts, background, progress, thumb);
}

// A file that cannot be loaded gives a null sprite, which initWithParts refuses.
Slider* Slider::create(const std::string& backgroundFile, const std::string& progressFile,
                       const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

bool Slider::initWithParts(Node* background, Node* progress, Node* thumb) {
    if (background == nullptr || progress == nullptr || thumb == nullptr) {
        STAGE_LOG_WARN(kTag, "a slider needs a background, a progress and a thumb; not built");
        return false;
    }
    if (!Node::init()) return false;
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(background->getContentSize());
    addChild(background_);
    addChild(progress_);
    addChild(thumb_);
    // The full size and rectangle must be taken before layoutParts, which cuts a sprite's
    // rectangle and with it the content size.
    progressFullSize_ = progress_->getContentSize();
    if (const auto* picture = dynamic_cast<const Sprite*>(progress_))
        progressFullRect_ = picture->getTextureRect();
    layoutParts();
    return true;
}

void Slider::setValue(float value) {
    value_ = std::clamp(value, minimum_, maximum_);
    layoutParts();
    sendEvent(EventType::ValueChanged);
}

// The bounds stay strictly apart, so getFraction never divides by zero. Order matters when moving
// the range: from 0..1 to 5..10 the maximum must be set first, since a minimum of 5 is refused
// while the maximum is 1.
void Slider::setMinimumValue(float minimum) {
    if (minimum >= maximum_) {
        STAGE_LOG_WARN(kTag, "minimum %g not below the maximum %g; ignored", minimum, maximum_);
        return;
    }
    minimum_ = minimum;
    value_ = std::clamp(value_, minimum_, maximum_);
    layoutParts();
}

void Slider::setMaximumValue(float maximum) {
    if (maximum <= minimum_) {
        STAGE_LOG_WARN(kTag, "maximum %g not above the minimum %g; ignored", maximum, minimum_);
        return;
    }
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, maximum_);
    layoutParts();
}

float Slider::getFraction() const {
    return (value_ - minimum_) / (maximum_ - minimum_);
}

// Disabling lets go of a held thumb without sending an event; the later moves and end of that
// touch are then ignored.
void Slider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) selected_ = false;
}

float Slider::getProgressWidth() const {
    return progressFullSize_.width * getFraction();
}

// Does nothing until initWithParts has stored the parts, so the range and value may be set before
// that.
void Slider::layoutParts() {
    if (background_ == nullptr) return;
    const Size size = getContentSize();
    const float fraction = getFraction();
    background_->setAnchorPoint(Vec2(0.5f, 0.5f));
    background_->setPosition(size.width / 2, size.height / 2);
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    progress_->setPosition(0, size.height / 2);
    // The cut starts from the stored full rectangle, not the one shown now, so repeated cuts do
    // not add up: a width of 120 shows 30 at a quarter and 60 at a half. A progress node that is
    // not a sprite keeps its size.
    if (auto* picture = dynamic_cast<Sprite*>(progress_)) {
        // The progress picture is cut at the value, from its left edge.
        Rect shown = progressFullRect_;
        shown.size.width *= fraction;
        picture->setTextureRect(shown);
    }
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb_->setPosition(size.width * fraction, size.height / 2);
}

void Slider::addEventHandler(EventType event, Handler handler, const void* owner) {
    if (!handler) return;
    handlers_.push_back(std::make_shared<Registration>(Registration{event, std::move(handler), owner}));
}

// The flag reaches a sendEvent in progress, whose copied list shares these registrations; the
// erase only affects later events. A null owner removes the handlers registered without one.
void Slider::removeHandlersOf(const void* owner) {
    for (const auto& registration : handlers_)
        if (registration->owner == owner) registration->removed = true;
    std::erase_if(handlers_, [owner](const auto& registration) { return registration->owner == owner; });
}

void Slider::sendEvent(EventType event) {
    // Handlers added by a handler wait for the next event; the slider outlives them all.
    const std::vector<std::shared_ptr<Registration>> registered = handlers_;
    RefPtr<Slider> keepAlive(this);
    for (const auto& registration : registered)
        if (registration->event == event && !registration->removed) registration->handler(this, event);
}

bool Slider::isShownWithAncestors() const {
    for (const Node* node = this; node != nullptr; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The thumb's box is added to the track because it may stick out: a thumb 40 wide at the minimum
// covers x from -20 to 20. Both rectangles are in the slider's own space.
bool Slider::isTouchInside(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Rect track(Vec2(), getContentSize());
    return track.unionWith(thumb_->boundingBox()).containsPoint(local);
}

// Points beyond either end count as that end. On a track 200 wide with the range 0..10, x = 50
// gives 2.5. A track without width gives the minimum instead of dividing by zero.
float Slider::valueForWorldPoint(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    if (width <= 0) return minimum_;
    const float x = std::clamp(convertToNodeSpace(worldPoint).x, 0.0f, width);
    return minimum_ + x / width * (maximum_ - minimum_);
}

bool Slider::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (touch == nullptr || selected_ || !enabled_ || !isShownWithAncestors()) return false;
    if (!isTouchInside(touch->getLocation())) return false;
    // The reference inside sendEvent ends with that call, so a TouchDown handler that drops the
    // slider would otherwise leave setValue working on a freed object.
    RefPtr<Slider> keepAlive(this);
    selected_ = true;
    sendEvent(EventType::TouchDown);
    setValue(valueForWorldPoint(touch->getLocation()));
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (touch == nullptr || !selected_) return;
    RefPtr<Slider> keepAlive(this);
    setValue(valueForWorldPoint(touch->getLocation()));
    sendEvent(EventType::DragInside);
}

void Slider::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (touch == nullptr || !selected_) return;
    RefPtr<Slider> keepAlive(this);
    // Cleared first, so handlers of the last ValueChanged and of the touch-up already see the
    // thumb released.
    selected_ = false;
    setValue(valueForWorldPoint(touch->getLocation()));
    // Tested after setValue, so the thumb's box is the one at its final place.
    sendEvent(isTouchInside(touch->getLocation()) ? EventType::TouchUpInside : EventType::TouchUpOutside);
}

void Slider::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    if (!selected_) return;
    selected_ = false;
    sendEvent(EventType::TouchCancel);
}

void Slider::onEnter() {
    Node::onEnter();
    Director::get().getTouchDispatcher().addListener(this, this, true);
}

void Slider::onExit() {
    // A thumb held while the slider leaves is let go without TouchCancel; a flag left set would
    // make onTouchBegan refuse later touches.
    selected_ = false;
    Node::onExit();
}

}  // namespace stage
