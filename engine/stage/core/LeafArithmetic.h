#pragma once
// The arithmetic of the leaf kinds, inline so that the runner's record pass
// compiles it into its loop; the action objects reach it through `updateLeaf`.
// Only ActionRecord.cpp and the record stepper include it.

#include <cmath>
#include <cstdint>

#include "stage/core/ActionRecord.h"
#include "stage/core/Node.h"

namespace stage::leafmath {

// Exact at t = 1 (a + (b − a) · 1 may round away from b); eased t outside [0, 1]
// extrapolates.
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

inline float lerp(float a, float b, float t) {
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

// Rounded half away from zero and kept in range: an eased t beyond [0, 1] may
// overshoot. Clamping first lets the rounding be a truncation of value + 0.5,
// done in double so that the sum is exact (in float, 0.49999997 + 0.5 rounds up
// to 1); this is lround's result without the library call.
[[gnu::always_inline]] inline std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    if (t == 1.0f) return b;
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(static_cast<double>(value) + 0.5);
}

// Height above the straight line after progress t of `jumps` equal hops.
inline float hopHeight(float height, int jumps, float t) {
    if (jumps <= 0) return 0;
    const float phase = t * static_cast<float>(jumps);
    const float frac = phase - std::floor(phase);
    return height * 4 * frac * (1 - frac);
}

inline Vec2 cubicBezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Brings an angle difference into (−180, 180].
inline float shortestArc(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

// The relative kinds shift their path by whatever moved the node since their
// last step (other actions, the game's own writes).
[[gnu::always_inline]] inline void followPosition(Vec2& start, const Vec2& previous, const Node& target) {
    start += target.getPosition() - previous;
}

[[gnu::always_inline]] inline void update(LeafState& leaf, Node& target, float t) {
    switch (leaf.kind) {
        case ActionKind::MoveTo:
            target.setPosition(lerp(leaf.move.start, leaf.move.goal, t));
            return;
        case ActionKind::MoveBy: {
            MoveState& s = leaf.move;
            followPosition(s.start, s.previous, target);
            target.setPosition(s.start + s.goal * t);
            s.previous = target.getPosition();
            return;
        }
        case ActionKind::JumpTo: {
            const JumpState& s = leaf.jump;
            Vec2 position = lerp(s.start, s.goal, t);
            position.y += hopHeight(s.height, s.jumps, t);
            target.setPosition(position);
            return;
        }
        case ActionKind::JumpBy: {
            JumpState& s = leaf.jump;
            followPosition(s.start, s.previous, target);
            const Vec2 offset(s.goal.x * t, s.goal.y * t + hopHeight(s.height, s.jumps, t));
            target.setPosition(s.start + offset);
            s.previous = target.getPosition();
            return;
        }
        case ActionKind::BezierTo: {
            const BezierState& s = leaf.bezier;
            if (t == 1.0f) {
                target.setPosition(s.goal);
                return;
            }
            target.setPosition(cubicBezier(s.start, s.control1, s.control2, s.goal, t));
            return;
        }
        case ActionKind::BezierBy: {
            BezierState& s = leaf.bezier;
            followPosition(s.start, s.previous, target);
            const Vec2 offset = t == 1.0f ? s.goal : cubicBezier(Vec2(), s.control1, s.control2, s.goal, t);
            target.setPosition(s.start + offset);
            s.previous = target.getPosition();
            return;
        }
        case ActionKind::ScaleTo: {
            const ScaleState& s = leaf.scale;
            target.setScaleX(lerp(s.startX, s.goalX, t));
            target.setScaleY(lerp(s.startY, s.goalY, t));
            return;
        }
        case ActionKind::ScaleBy: {
            const ScaleState& s = leaf.scale;
            target.setScaleX(lerp(s.startX, s.startX * s.goalX, t));
            target.setScaleY(lerp(s.startY, s.startY * s.goalY, t));
            return;
        }
        case ActionKind::RotateTo: {
            const RotateState& s = leaf.rotate;
            if (t != 1.0f) {
                target.setRotation(s.start + s.last * t);
                return;
            }
            // The goal itself, or the goal plus whole turns when the short way
            // crosses ±180°, so the end is exact and the node does not jump back.
            const float turns = std::round((s.start + s.last - s.goal) / 360.0f);
            target.setRotation(s.goal + 360.0f * turns);
            return;
        }
        case ActionKind::RotateBy: {
            RotateState& s = leaf.rotate;
            s.start += target.getRotation() - s.last;
            target.setRotation(s.start + s.goal * t);
            s.last = target.getRotation();
            return;
        }
        case ActionKind::FadeTo:
            target.setOpacity(lerpByte(leaf.fade.start, leaf.fade.goal, t));
            return;
        case ActionKind::TintTo: {
            const TintState& s = leaf.tint;
            target.setColor({lerpByte(s.start.r, s.goal.r, t), lerpByte(s.start.g, s.goal.g, t),
                             lerpByte(s.start.b, s.goal.b, t)});
            return;
        }
        case ActionKind::Blink: {
            const BlinkState& s = leaf.blink;
            if (s.times == 0) return;
            if (t >= 1.0f) {
                target.setVisible(s.originalVisible);
                return;
            }
            const float phase = t * static_cast<float>(s.times);
            const bool firstHalf = phase - std::floor(phase) < 0.5f;
            target.setVisible(firstHalf ? !s.originalVisible : s.originalVisible);
            return;
        }
        case ActionKind::Show:
            target.setVisible(true);
            return;
        case ActionKind::Hide:
            target.setVisible(false);
            return;
        default:
            return;
    }
}

}  // namespace stage::leafmath
