#pragma once
// One frame animation as an animation pack describes it: its name, the seconds
// each frame shows and the frame names in playing order.

#include <string>
#include <vector>

class ZQAnimate {
public:
    ZQAnimate() = default;
    ZQAnimate(const ZQAnimate&) = default;
    ZQAnimate(ZQAnimate&&) = default;
    ZQAnimate& operator=(const ZQAnimate&) = default;
    ZQAnimate& operator=(ZQAnimate&&) = default;
    ~ZQAnimate() = default;

    std::string name;
    float delay = 0;
    std::vector<std::string> spriteFrames;
};
