/*
 * Builds a banner's crossing as a list of actions to run in order: wait, ease in, hold, ease out,
 * with optional callbacks around the hold. The timed steps add up to 0.5 + 0.4 + 0.6 + 0.4 = 1.9
 * s.
 */
#include "world/BannerCrossing.h"

namespace {

constexpr float kBannerY = 240;
constexpr float kScreenCentreX = 400;
constexpr float kScreenWidth = 800;
constexpr float kWaitSeconds = 0.5f;
constexpr float kMoveSeconds = 0.4f;
constexpr float kHoldSeconds = 0.6f;

// With a half width of 100 this gives x = -100 on the left and 900 on the right, so a centred
// banner just touches the screen's edge from outside.
float offScreenX(float halfWidth, BannerFrom side) {
    return side == BannerFrom::Left ? -halfWidth : kScreenWidth + halfWidth;
}

BannerFrom otherSide(BannerFrom side) {
    return side == BannerFrom::Left ? BannerFrom::Right : BannerFrom::Left;
}

}  // namespace

stage::Vec2 bannerStartPosition(float halfWidth, BannerFrom from) {
    return stage::Vec2(offScreenX(halfWidth, from), kBannerY);
}

std::vector<stage::FiniteTimeAction*> bannerCrossing(float halfWidth, BannerFrom from,
                                                     const std::function<void()>& atCentre,
                                                     const std::function<void()>& beforeLeaving) {
    using namespace stage;
    const Vec2 centre(kScreenCentreX, kBannerY);
    const Vec2 gone(offScreenX(halfWidth, otherSide(from)), kBannerY);
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(kWaitSeconds));
    steps.push_back(EaseSineOut::create(MoveTo::create(kMoveSeconds, centre)));
    // An empty callback adds no step, so the list holds four to six actions.
    if (atCentre) steps.push_back(CallFunc::create(atCentre));
    steps.push_back(DelayTime::create(kHoldSeconds));
    if (beforeLeaving) steps.push_back(CallFunc::create(beforeLeaving));
    steps.push_back(EaseSineIn::create(MoveTo::create(kMoveSeconds, gone)));
    return steps;
}
