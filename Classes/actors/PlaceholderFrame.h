#pragma once
// The hero, the pet and every enemy are built on the placeholder frame
// "game_dj_mb.png" and drawn by their children. Its lookup reports a missing
// frame the way every creation function does.

#include "stage/base/Ref.h"

namespace stage {
class SpriteFrame;
}

constexpr const char* kPlaceholderFrameName = "game_dj_mb.png";

// The frame from the cache, or null with "Invalid spriteFrameName: game_dj_mb.png"
// logged with the source file and function of the caller.
stage::SpriteFrame* placeholderFrame(const char* file, const char* function);

// Two-phase creation of a figure of `type` on a frame; null without a frame.
template <class T>
T* createFigureOnFrame(stage::SpriteFrame* frame, int type) {
    if (frame == nullptr) return nullptr;
    return stage::createObject<T>(frame, type);
}
