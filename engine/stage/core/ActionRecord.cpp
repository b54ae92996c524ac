/*
 * Carries one leaf action through start, update and stop on its node, with `kind` choosing which
 * union member is used. The start must come first, because it fills in the values that the later
 * calls rely on.
 */
#include "stage/core/ActionRecord.h"

#include "stage/core/LeafArithmetic.h"

namespace stage {

void startLeaf(LeafState& leaf, Node& target) {
    switch (leaf.kind) {
        case ActionKind::MoveTo:
        case ActionKind::MoveBy:
            leaf.move.start = leaf.move.previous = target.getPosition();
            return;
        case ActionKind::JumpTo:
        case ActionKind::JumpBy:
            leaf.jump.start = leaf.jump.previous = target.getPosition();
            return;
        case ActionKind::BezierTo:
        case ActionKind::BezierBy:
            leaf.bezier.start = leaf.bezier.previous = target.getPosition();
            return;
        case ActionKind::ScaleTo:
        case ActionKind::ScaleBy:
            leaf.scale.startX = target.getScaleX();
            leaf.scale.startY = target.getScaleY();
            return;
        case ActionKind::RotateTo:
            leaf.rotate.start = target.getRotation();
            // The arc is fixed here, once: from 350 to a goal of 10 the raw difference is -340,
            // and the short way round is 20.
            leaf.rotate.last = leafmath::shortestArc(leaf.rotate.goal - leaf.rotate.start);
            return;
        case ActionKind::RotateBy:
            // No step has been taken yet, so `last` begins at the starting rotation.
            leaf.rotate.start = leaf.rotate.last = target.getRotation();
            return;
        case ActionKind::FadeTo:
            leaf.fade.start = target.getOpacity();
            return;
        case ActionKind::TintTo:
            leaf.tint.start = target.getColor();
            return;
        case ActionKind::Blink:
            leaf.blink.originalVisible = target.isVisible();
            return;
        // Show, Hide and Delay have no member in the union, so there is nothing to capture.
        default:
            return;
    }
}

void updateLeaf(LeafState& leaf, Node& target, float t) {
    leafmath::update(leaf, target, t);
}

void stopLeaf(const LeafState& leaf, Node& target) {
    // A node hidden before its blink is hidden again afterwards, even when stopped halfway.
    if (leaf.kind == ActionKind::Blink) target.setVisible(leaf.blink.originalVisible);
}

}  // namespace stage
