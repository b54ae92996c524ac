#pragma once
// A horizontal value control: a background track, a progress picture that fills
// it up to the value and a thumb at the value. The finger drags the thumb (or
// taps the track); every value change, by the finger or by code, is sent to the
// value-changed handlers registered at that moment.
//
// The three parts are the slider's children, laid out over the background's
// size: the track centred, the progress from the left edge, the thumb at the
// value. Their local z may be changed freely.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/core/Touch.h"

namespace stage {

class Slider : public Node, public TouchDelegate {
public:
    // Public so that `createObject` can build it; game code calls `create`.
    Slider() = default;
    enum class EventType { TouchDown, DragInside, TouchUpInside, TouchUpOutside, TouchCancel, ValueChanged };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    // Each part may be a sprite or any node; a null part is logged and the slider is not built.
    static Slider* create(Node* background, Node* progress, Node* thumb);
    // Sprites of the three picture files.
    static Slider* create(const std::string& backgroundFile, const std::string& progressFile,
                          const std::string& thumbFile);
    virtual bool initWithParts(Node* background, Node* progress, Node* thumb);

    // Clamped to [minimum, maximum]; always sends value-changed, even when equal.
    void setValue(float value);
    float getValue() const { return value_; }
    // The range is kept non-empty: a bound that would cross the other is refused
    // (logged). The value is brought into range silently.
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }
    // Where the value stands between minimum (0) and maximum (1).
    float getFraction() const;
    // A disabled slider ignores touches; code may still set its value.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The thumb is held by a finger.
    bool isSelected() const { return selected_; }

    Node* getBackground() const { return background_; }
    Node* getProgress() const { return progress_; }
    Node* getThumb() const { return thumb_; }
    // The shown part of the progress picture, from its left edge (what a renderer draws).
    float getProgressWidth() const;

    // `owner` names the handler for removal (usually the object it calls into).
    void addEventHandler(EventType event, Handler handler, const void* owner = nullptr);
    // Binds a member handler such as `void Panel::volumeChanged(Ref* sender, Slider::EventType)`.
    template <class T>
    void addTarget(T* target, void (T::*action)(Ref*, EventType), EventType event = EventType::ValueChanged) {
        addEventHandler(
            event, [target, action](Ref* sender, EventType type) { (target->*action)(sender, type); },
            target);
    }
    // Handlers removed while an event is being sent no longer receive it.
    void removeHandlersOf(const void* owner);
    void sendEvent(EventType event);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Listens for touches from every entry (a cleanup takes the listener away).
    void onEnter() override;
    void onExit() override;

private:
    struct Registration {
        EventType event;
        Handler handler;
        const void* owner;
        bool removed = false;
    };

    void layoutParts();
    float valueForWorldPoint(const Vec2& worldPoint) const;
    bool isTouchInside(const Vec2& worldPoint) const;
    bool isShownWithAncestors() const;

    Node* background_ = nullptr;
    Node* progress_ = nullptr;
    Node* thumb_ = nullptr;
    // The progress picture's size at full value, before any cut.
    Size progressFullSize_;
    Rect progressFullRect_;
    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    std::vector<std::shared_ptr<Registration>> handlers_;
};

}  // namespace stage
