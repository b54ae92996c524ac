#pragma once
// The combo counter: a panel slides in from the left at the first hit, its
// number grows and pops with every further hit, and 2.5 s without a hit slide it
// out, so the next hit starts again from 1.

#include "stage/core/Layer.h"

namespace stage {
class LabelAtlas;
class Sprite;
}  // namespace stage

class ZQComboLayer : public stage::Layer {
public:
    static ZQComboLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Counts hits into the combo; the first hit of a combo counts 1 whatever n is.
    virtual void showCombo(int n);
    // Slides the panel out.
    virtual void hideCombo();
    // Hides the layer once the slide-out is over.
    virtual void hideComboCallBack();

    // For the tests.
    stage::Sprite* getPanel() const { return panel; }
    stage::LabelAtlas* getCountLabel() const { return countLabel; }
    int getCount() const { return count; }
    bool isShowing() const { return showing; }

    ZQComboLayer() = default;

private:
    stage::Sprite* panel = nullptr;
    stage::LabelAtlas* countLabel = nullptr;
    int count = 0;
    bool showing = false;
};
