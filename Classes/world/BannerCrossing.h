#pragma once
// The way a run banner (the start banner, the win banners) crosses the screen: it
// waits beyond one edge, eases in to the centre, holds there and eases out past the
// other edge. The start banner and the win banners share it so they move alike.

#include <functional>
#include <vector>

#include "stage/actions/Actions.h"
#include "stage/base/Geometry.h"

enum class BannerFrom { Left, Right };

// Just beyond the edge the banner comes in from, halfWidth being half its width.
stage::Vec2 bannerStartPosition(float halfWidth, BannerFrom from);

// The crossing's steps, from the start position on; atCentre runs as the banner
// arrives in the centre, beforeLeaving as it starts out. The caller appends its own
// end (what is left to do, the banner's removal).
std::vector<stage::FiniteTimeAction*> bannerCrossing(float halfWidth, BannerFrom from,
                                                     const std::function<void()>& atCentre = {},
                                                     const std::function<void()>& beforeLeaving = {});
