#pragma once
// The result screen at the end of a run, on the HUD. Until it is built, this
// stand-in shows nothing but claims the touches, and replays the run or goes back
// to the lobby when told; while nobody tells it, it goes back to the lobby 3 s
// after it opened.

#include "app/ZQCoverLayer.h"

class KXGameHud;

class ZQGameCountLayer : public ZQCoverLayer {
public:
    static ZQGameCountLayer* create(int kills, int miles);
    using ZQCoverLayer::init;
    bool init(int kills, int miles);
    void onEnterTransitionDidFinish() override;

    virtual KXGameHud* getMyGameHud() const { return MyGameHud; }
    virtual void setMyGameHud(KXGameHud* hud) { MyGameHud = hud; }

    // The two buttons: a new run of the same kind, or the lobby.
    void menu_replay(stage::Ref* sender);
    void menu_back(stage::Ref* sender);
    void replayGame();

    int getKills() const { return kills; }
    int getMiles() const { return miles; }

    ZQGameCountLayer() = default;

private:
    void chooseByItself();

    KXGameHud* MyGameHud = nullptr;
    int kills = 0;
    int miles = 0;
    bool chosen = false;
};
