#pragma once
// The first run's tutorial script. Until it is built, this stand-in opens the
// tutorial overlay when it enters the run scene (so the clock stands and the
// control layer leaves the start banner to it) and, at its end, hands over to an
// ordinary run: the tutorial marked finished, a full clock and the ready banner.
// While nobody drives it, it ends by itself 3 s after it started.

#include "stage/core/Layer.h"

class ZQGuideLayer;

class ZQGuideLogic : public stage::Layer {
public:
    static constexpr int kRunGuideIndex = 114;

    static ZQGuideLogic* create();
    // Starts the script (once).
    void onEnterTransitionDidFinish() override;

    // Opens the overlay on the run scene and registers it.
    void initGuideLayer();
    // The end: both registrations cleared, SAVE_GAME_GUIDE stored as 1, the clock
    // back to 110 s and the start banner; the overlay and the script leave.
    void showGuideOver();

    virtual bool getGuideOver() const { return GuideOver; }
    virtual void setGuideOver(bool over) { GuideOver = over; }
    virtual bool getIsTouchLock() const { return IsTouchLock; }
    virtual void setIsTouchLock(bool lock) { IsTouchLock = lock; }

    ZQGuideLogic() = default;

private:
    bool GuideOver = false;
    bool IsTouchLock = false;
    bool started = false;
    bool over = false;
    ZQGuideLayer* overlay = nullptr;  // a child of the run scene's root layer
};
