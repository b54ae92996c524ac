#pragma once
// Actions on a node's opacity, colour and visibility.
//
// Fades and tints interpolate from the node's value when they start; with a
// zero duration they reach their value at their first step. Blink restores the
// visibility the node had when it started, at its end and when stopped early.

#include <cstdint>

#include "stage/actions/LeafAction.h"
#include "stage/base/Geometry.h"

namespace stage {

class FadeTo : public LeafAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo() : LeafAction(ActionKind::FadeTo, typeid(FadeTo)) {}
    bool init(float duration, std::uint8_t opacity);
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn() { setStandardType(typeid(FadeIn)); }
};

// To transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut() { setStandardType(typeid(FadeOut)); }
};

class TintTo : public LeafAction {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    TintTo() : LeafAction(ActionKind::TintTo, typeid(TintTo)) {}
    bool init(float duration, const Color3B& color);
};

// `times` cycles over the duration; each cycle first shows the opposite of the
// start visibility, then the start visibility (a visible node goes off, then on).
class Blink : public LeafAction {
public:
    static Blink* create(float duration, int times);
    Blink() : LeafAction(ActionKind::Blink, typeid(Blink)) {}
    bool init(float duration, int times);
    void stop() override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    bool buildRecords(ActionRecordBuilder& builder) const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    bool buildRecords(ActionRecordBuilder& builder) const override;
};

}  // namespace stage
