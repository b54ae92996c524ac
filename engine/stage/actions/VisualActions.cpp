/*
 * Sets up fades, tints and blinks as leaves, and carries out Show and Hide as instants. The leaves
 * store their parameters in `state_`, while Show and Hide keep none: as objects they set the
 * visibility in `update`, and as records they are reduced to their kind. Blink also overrides
 * `stop`, because ending it early leaves a visibility to put back.
 */
#include "stage/actions/VisualActions.h"

#include <algorithm>

#include "stage/core/ActionRecordBuilder.h"
#include "stage/core/Node.h"

namespace stage {

namespace {

// An instant that only sets the visibility: a record without parameters.
bool buildVisibilityRecord(ActionRecordBuilder& builder, ActionKind kind) {
    // Show and Hide are not LeafActions and have no `state_` to hand over, so a fresh one carries
    // the kind.
    LeafState state;
    state.kind = kind;
    return builder.leaf(0, state);
}

}  // namespace

// --- FadeTo -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createObject<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    if (!initWithDuration(duration)) return false;
    state_.fade = {255, opacity};
    return true;
}

FadeIn* FadeIn::create(float duration) {
    // FadeIn declares no `init` of its own, so this value arrives as the opacity of
    // `FadeTo::init`.
    return createObject<FadeIn>(duration, std::uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createObject<FadeOut>(duration, std::uint8_t{0});
}

// --- TintTo -----------------------------------------------------------------------

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return createObject<TintTo>(duration, Color3B{red, green, blue});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createObject<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    if (!initWithDuration(duration)) return false;
    state_.tint = {Color3B{}, color};
    return true;
}

// --- Blink ------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    return createObject<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
    if (!initWithDuration(duration)) return false;
    // A negative count becomes 0: -3 is stored as 0, 4 stays 4.
    state_.blink = {std::max(times, 0), true};
    return true;
}

void Blink::stop() {
    // Comes before the base `stop`, while `target_` is still set: the node is needed to restore
    // its visibility.
    if (target_) stopLeaf(state_, *target_);
    ActionInterval::stop();
}

// --- Show, Hide -------------------------------------------------------------------

Show* Show::create() {
    return createObject<Show>();
}

void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

bool Show::buildRecords(ActionRecordBuilder& builder) const {
    // The exact type is tested first, so for a subclass, whose `update` may differ, nothing is
    // added to the builder.
    return typeid(*this) == typeid(Show) && buildVisibilityRecord(builder, ActionKind::Show);
}

Hide* Hide::create() {
    return createObject<Hide>();
}

void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

bool Hide::buildRecords(ActionRecordBuilder& builder) const {
    return typeid(*this) == typeid(Hide) && buildVisibilityRecord(builder, ActionKind::Hide);
}

}  // namespace stage
