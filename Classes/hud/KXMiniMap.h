#pragma once
// The tap power bar of super mode with its three gift boxes, a child of the
// control layer (it freezes with the run). Until it is built, this stand-in
// keeps its percentage and gift rank and records the box calls.

#include "app/CallRecord.h"
#include "stage/core/Layer.h"

class KXMiniMap : public stage::Layer {
public:
    static constexpr int kBoxCount = 3;

    static KXMiniMap* create();

    // Percentage += delta, clamped to 0..100.
    void updatePowerBar(float delta);
    // Rank 0: the first box shows.
    void showBox();
    void hideBox();
    // The box of the current rank opens: rank + 1, the bar empty again (full after the third).
    void openBox();
    int getGiftRank() const { return giftRank; }
    float getPercentOfPowerBar() const { return percent; }

    // Stand-in only.
    const CallRecord& calls() const { return record; }

    KXMiniMap() = default;

private:
    float percent = 0;
    int giftRank = 0;
    CallRecord record;
};
