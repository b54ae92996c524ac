/*
 * Turns the action's progress into an angle and the angle into a point on the ellipse, then picks
 * the target's z-order from the half it is in. The position depends on progress alone, so nothing
 * accumulates between updates.
 */
#include "app/ZQEncircleAction.h"

#include <cmath>

#include "stage/base/Log.h"
#include "stage/core/Node.h"

namespace {

// Not 2π: each turn ends about 0.0032 radians short of its start, so a repeated
// orbit steps back by that much at every new turn.
constexpr double kTurnAngle = 6.28;

}  // namespace

ZQEncircleAction* ZQEncircleAction::create(float duration, const _ellipseConfig& ellipse, int behindZOrder,
                                           int frontZOrder) {
    return stage::createObject<ZQEncircleAction>(&ZQEncircleAction::initWithDuration, duration, ellipse,
                                                 behindZOrder, frontZOrder);
}

bool ZQEncircleAction::initWithDuration(float duration, const _ellipseConfig& config, int behindZ,
                                        int frontZ) {
    if (!stage::ActionInterval::initWithDuration(duration)) return false;
    ellipse = config;
    // The sign of the focus distance does not matter, because update uses it squared; hence the
    // absolute values.
    if (std::fabs(ellipse.focusDistance) > std::fabs(ellipse.majorHalfAxis)) {
        STAGE_LOG_WARN("actions", "orbit: focus distance %g exceeds the half axis %g, the orbit is flat",
                       ellipse.focusDistance, ellipse.majorHalfAxis);
        ellipse.focusDistance = ellipse.majorHalfAxis;
    }
    behindZOrder = behindZ;
    frontZOrder = frontZ;
    return true;
}

void ZQEncircleAction::update(float t) {
    if (target_ == nullptr) return;
    const double theta = kTurnAngle * t;
    const float a = ellipse.majorHalfAxis;
    const float c = ellipse.focusDistance;
    // This comes to -a * cos(theta). With a = 100 and c = 60 the half-height is 80: progress 0
    // gives (-100, 0), 0.25 about (0, 80) and 0.5 about (100, 0).
    const float dx = static_cast<float>(a - a * std::cos(theta)) - a;
    const float squares = a * a - c * c;
    const float dy = static_cast<float>(std::sqrt(static_cast<double>(squares)) * std::sin(theta));
    target_->setPosition(ellipse.center.x + dx, ellipse.center.y + dy);
    reorderTarget(dy);
}

void ZQEncircleAction::reorderTarget(float dy) {
    stage::Node* parent = target_->getParent();
    if (parent == nullptr) return;
    const int z = target_->getLocalZOrder();
    if (dy > 0 && z == frontZOrder) {
        parent->reorderChild(target_, behindZOrder);
    } else if (dy < 0 && z == behindZOrder) {
        parent->reorderChild(target_, frontZOrder);
    } else if (z != frontZOrder && z != behindZOrder) {
        // A z-order that is neither of the two is first set to the front one, even on the upper
        // half; the next update there then moves the node behind.
        parent->reorderChild(target_, frontZOrder);
    }
}
