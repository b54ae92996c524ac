#pragma once
// The tutorial's spotlight overlay. Until it is built, this stand-in is an empty
// layer that holds the registry's guide-layer entry while it exists: the run
// clock stands and the start banner waits while the entry is set.

#include "stage/core/Layer.h"

class ZQGuideLayer : public stage::Layer {
public:
    static ZQGuideLayer* create();
    // Clears the registry's guide-layer entry when it still names this overlay.
    void onExit() override;

    // Which guide the overlay belongs to: 114 for the run's tutorial.
    virtual int getGuideIndex() const { return GuideIndex; }
    virtual void setGuideIndex(int index) { GuideIndex = index; }

    ZQGuideLayer() = default;

private:
    int GuideIndex = 0;
};
