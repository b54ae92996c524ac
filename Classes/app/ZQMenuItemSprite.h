#pragma once
// The game's button, used by every screen: while the finger is down the selected
// image shows warm-tinted and slightly transparent under an additive glow of
// itself, and each press queues a click sound. Optional active children move down
// by a gap while the button is held, and the button can grow a little when pressed.

#include <vector>

#include "app/SoundId.h"
#include "stage/base/Ref.h"
#include "stage/ui/MenuItemSprite.h"

namespace stage {
class Sprite;
}

class ZQMenuItemSprite : public stage::MenuItemSprite {
public:
    // Never null for any images; a missing normal or selected image is logged.
    static ZQMenuItemSprite* create(stage::Node* normal, stage::Node* selected, stage::Node* disabled,
                                    stage::MenuCallback callback);
    ZQMenuItemSprite() = default;
    ~ZQMenuItemSprite() override = default;

    bool initWithNormalSprite(stage::Node* normal, stage::Node* selected, stage::Node* disabled,
                              stage::MenuCallback callback);

    // -1 picks one of the 13 entries at random, 0..12 that entry. Draws one
    // random value on every call, whatever the index.
    stage::BlendFunc showBlendFuncEffect(int index);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    void setTouchSound(int soundId) { touchSound = soundId; }
    // At the upper middle of the button, above the images.
    void addSprite(stage::Sprite* sprite);
    void addActiveChild(stage::Node* node);
    void removeAllActiveChild();

    virtual bool getScaleWithSelected() const { return scaleWithSelected; }
    virtual void setScaleWithSelected(bool on) { scaleWithSelected = on; }
    virtual float getActiveGap() const { return activeGap; }
    virtual void setActiveGap(float gap) { activeGap = gap; }

private:
    void centreImage(stage::Node* image);
    void addGlow(stage::Node* selectedImage);

    bool scaleWithSelected = false;
    float activeGap = 0;
    int touchSound = SOUND_TOUCH;
    std::vector<stage::RefPtr<stage::Node>> activeChildren;
};
