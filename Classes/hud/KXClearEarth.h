#pragma once
// The purify-the-planet mini-game. Until it is built, this stand-in opens over
// the HUD like the game would, shows its figure (the type-9 boss, standing) and,
// once its crystals are used up (at once while nobody drives it), opens the
// relive offer and reports one purify step to the daily tasks.

#include "app/ZQCoverLayer.h"

class KXClearEarth : public ZQCoverLayer {
public:
    // Type 0: the run's kind, one crystal per tap; type 1: the lobby's.
    static constexpr int kRunType = 0;
    static constexpr int kLobbyType = 1;

    static KXClearEarth* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual int getType() const { return Type; }
    virtual void setType(int type) { Type = type; }

    // The crystals are gone: the relive offer opens and the game closes.
    void useUpCrystals();

    KXClearEarth() = default;

private:
    // The type-9 boss at (675, 252), its timers and actions stopped, playing "stand".
    void initFigure();

    int Type = kLobbyType;
    bool crystalsUsedUp = false;
};
