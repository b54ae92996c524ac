#pragma once
// The base of the game's modal screens (the popups on ZQCoverLayer, the dialogs
// on ZQMessageBox): a window-sized black layer at opacity 160 that claims every
// touch reaching it, so nothing underneath reacts while it is shown; only what is
// put in front of it (its menu) can be used.

#include "stage/core/Layer.h"

class ZQModalLayer : public stage::LayerColor {
public:
    // The cover's look. Subclasses call it first, then build their content.
    bool init() override;

    // Subclasses that override these call them first.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Claims every touch: a claimed touch reaches nothing beneath.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

protected:
    // When the cover starts to claim touches: as it enters (a dialog shown at
    // once), or once its enter transition has finished (a popup that slides in).
    // Either way it stops as it leaves.
    enum class ClaimTouches { OnEnter, OnTransitionFinished };
    explicit ZQModalLayer(ClaimTouches from) : claimFrom(from) {}

private:
    ClaimTouches claimFrom;
};
