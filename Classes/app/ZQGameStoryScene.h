#pragma once
// The story intro: seven comic boards that slide in one after another over the
// menu music, each starting the next when its script is done. The first tap
// shows a skip button. Opened at the first start it ends in the loading scene
// and marks itself seen; opened from the lobby it goes back to the lobby.

#include "stage/core/Layer.h"
#include "stage/core/Scene.h"

namespace stage {
class Node;
}  // namespace stage

class ZQGameStoryScene : public stage::Layer {
public:
    // The layers and buttons the scene finds again by tag.
    static constexpr int kFirstBoardLayerTag = 10;
    static constexpr int kSecondBoardLayerTag = 11;
    static constexpr int kFadeLayerTag = 12;
    static constexpr int kSkipButtonTag = 15212;
    // Board i is the child tagged kFirstBoardTag + i of its board layer.
    static constexpr int kFirstBoardTag = 18;
    // Inside a board: its clipping node, and in that the background.
    static constexpr int kBoardContentTag = 8;
    // Every board has started.
    static constexpr int kBoardsDone = 7;

    // A new scene holding a new story layer; null when the layer cannot be made.
    static stage::Scene* scene() { return stage::Scene::createWith(create()); }
    static ZQGameStoryScene* create() { return stage::createObject<ZQGameStoryScene>(); }

    // Only the layer: everything else is built once the scene has been entered.
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Never claims a touch.
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;

    void updateForInitStart(float dt);
    void loadStoryRes();
    void initStory();
    void initSkip();
    // Starts the next board, or ends the story after the last.
    void showStory();
    // Fades to black, then ends.
    void storyOver();
    // Acts once: later calls (a second skip, a skip during the final fade) do nothing.
    void storyOvoerCallBack();
    void shake(stage::Node* node, float duration);
    void resetShake(stage::Node* node);

    // The boards.
    stage::Node* getClippingBoard(int index);
    void addChildToBoard(int index, stage::Node* board);
    void runActionInBoard(int index, stage::Node* board);
    void handEffectShow(stage::Node* particles);
    void shakeCallBak(stage::Node* node, float duration);
    void showBoard7ArmatureCallBack(stage::Node* armature);

    // Tests: the index of the next board to start, 0 to 7.
    int getBoardCounter() const { return boardCounter; }

private:
    stage::Node* findBoard(int index) const;
    void handOnToNextBoard();
    // Sequences of the boards' scripts.
    void runBoardScript(int index, stage::Node* background, float baseTime);

    int boardCounter = 0;
    bool storyEnded = false;
};
