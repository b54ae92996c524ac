/*
 * Plays the story's boards one after another and then switches scene. Shortly after the entrance
 * transition the pictures are loaded and all boards are built off screen; showStory then slides in
 * the board that boardCounter names and starts its script. The last caption of each script calls
 * showStory again, so the chain runs on finished actions and not on a timer. The normal end and
 * the skip button both arrive at storyOvoerCallBack, where storyEnded lets one of them through.
 */
#include "app/ZQGameStoryScene.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/DesignCoordinates.h"
#include "app/KXGameSave.h"
#include "app/KXGameSound.h"
#include "app/KXSceneManager.h"
#include "app/ShakeAction.h"
#include "app/StoryBoardTable.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/core/Scene.h"
#include "stage/media/ClippingNode.h"
#include "stage/media/ParticleSystem.h"
#include "stage/media/Sprite.h"
#include "stage/media/SpriteFrameCache.h"
#include "stage/media/TextureCache.h"
#include "stage/skeletal/Armature.h"
#include "stage/skeletal/ArmatureAnimation.h"
#include "stage/skeletal/ArmatureDataManager.h"

using stage::CallFunc;
using stage::CallFuncN;
using stage::DelayTime;
using stage::FadeIn;
using stage::MoveBy;
using stage::MoveTo;
using stage::Node;
using stage::Sequence;
using stage::Vec2;

namespace {

constexpr const char* kTag = "story";
constexpr const char* kStoryArmatureFile = "gameStory/story_bs.ExportJson";
constexpr const char* kStorySheets[] = {
    "gameStory/story1.plist",
    "gameStory/story2.plist",
    "gameStory/story3.plist",
};
// Must keep the order and length of kStorySheets, because loadStoryRes pairs the two lists by
// index.
constexpr const char* kStoryTextures[] = {
    "gameStory/story1.png",
    "gameStory/story2.png",
    "gameStory/story3.png",
};
constexpr const char* kStoryArmatureSheet = "gameStory/story_bs0.plist";
constexpr const char* kSkipButtonFile = "gameStory/game_tg.png";
constexpr float kShakeStrength = 15.0f;
// Growing by 8% adds 4% of the width on each side, so a picture 375 wide gains 15 points per side,
// as much as the shake can move it.
constexpr float kShakeScale = 1.08f;
// Board 4 first pushes boards 0 to 3 off the screen to the left.
constexpr int kBoardThatClearsTheFirstLayer = 4;
// Used both for the first layer's slide and for board 4's wait, so that board 4 sets off when the
// old boards have gone.
constexpr float kFirstLayerExitSeconds = 0.3f;

// The format must hold exactly one integer conversion. A result longer than 47 characters would be
// cut to fit the buffer.
std::string boardFrameName(const char* format, int number) {
    char name[48];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// A picture missing from the sheets still gives a node, so the board keeps its
// place in the chain of scripts and the story still reaches its end.
stage::Sprite* frameSprite(const std::string& frameName) {
    if (stage::Sprite* sprite = stage::Sprite::createWithSpriteFrameName(frameName)) return sprite;
    return stage::Sprite::create();
}

Node* orPlaceholder(Node* node, const char* what) {
    if (node != nullptr) return node;
    STAGE_LOG_WARN(kTag, "%s is missing; an empty node stands in for it", what);
    return Node::create();
}

// The id is both the index into kStoryElementPoints, which is not range-checked here, and the tag
// by which runBoardScript finds the element again.
void addElement(Node* background, Node* element, int id) {
    if (element == nullptr) return;
    element->setPosition(psPosToNode(kStoryElementPoints[id], background));
    background->addChild(element, 0, id);
}

void addPicture(Node* background, const char* frameName, int id) {
    addElement(background, frameSprite(frameName), id);
}

void addCaption(Node* background, int id) {
    stage::Sprite* caption = frameSprite(boardFrameName("pt_zimu%d.png", id - kFirstCaptionId + 1));
    // Captions start invisible and appear through the fade-in step of their board's script.
    caption->setOpacity(0);
    addElement(background, caption, id);
}

// A system added with running false stays silent until a script step calls handEffectShow, which
// resets it.
void addParticles(Node* background, const char* list, int id, bool running) {
    stage::ParticleSystem* particles = stage::ParticleSystem::create(list);
    if (particles != nullptr && !running) particles->stopSystem();
    addElement(background, orPlaceholder(particles, list), id);
}

// Where an element goes when it moves: the point of the next id.
Vec2 targetOf(int id, Node* background) {
    // For ids whose next table entry is a target, such as 1, which goes from (527, 109) to (307,
    // 109). The last id, 33, has no next entry and must not be passed.
    return psPosToNode(kStoryElementPoints[id + 1], background);
}

}  // namespace

bool ZQGameStoryScene::init() {
    return Layer::init();
}

void ZQGameStoryScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Queued like an effect: at the first start it comes within the sound
    // service's first 200 ms and is dropped, so the story starts silent then.
    KXGameSound::sharedEngine()->playEffectById(SOUND_MUSIC_MENU, false, false);
    // Loading is put off by 0.1 s, so the heavy work does not run inside the transition's own
    // callback.
    scheduleOnce(&ZQGameStoryScene::updateForInitStart, 0.1f);
}

void ZQGameStoryScene::updateForInitStart(float /*dt*/) {
    loadStoryRes();
    initStory();
    // Touches are turned on last, once initStory has had its chance to add the skip button that
    // onTouchBegan looks for.
    setTouchEnabled(true);
}

void ZQGameStoryScene::loadStoryRes() {
    stage::ArmatureDataManager::get().addArmatureFileInfo(kStoryArmatureFile);
    for (std::size_t i = 0; i < std::size(kStorySheets); ++i)
        stage::SpriteFrameCache::get().addSpriteFramesWithFile(kStorySheets[i], kStoryTextures[i]);
}

// Builds the whole tree before anything moves: two board layers, a fade layer and the skip button,
// each added with its tag as its z-order as well.
void ZQGameStoryScene::initStory() {
    boardCounter = 0;
    addChild(stage::Layer::create(), kFirstBoardLayerTag, kFirstBoardLayerTag);
    addChild(stage::Layer::create(), kSecondBoardLayerTag, kSecondBoardLayerTag);
    // Fully transparent for now; storyOver fades it in to cover the boards.
    addChild(stage::LayerColor::create(stage::Color4B{0, 0, 0, 0}), kFadeLayerTag, kFadeLayerTag);

    // Every board exists from the start, waiting outside the screen.
    for (int i = 0; i < kStoryBoardCount; ++i) {
        // The table's layer tags have to agree with the two layer constants, because findBoard
        // later searches by those constants and not by the table.
        Node* layer = getChildByTag(kStoryBoardTable[i].layerTag);
        Node* board = getClippingBoard(i);
        if (layer == nullptr || board == nullptr) continue;
        layer->addChild(board);
        addChildToBoard(i, board);
        // Later boards do not always lie on top: in the first layer z falls from 10 for board 0 to
        // 7 for board 3, while in the second board 6 has the highest, 12.
        board->setLocalZOrder(kStoryBoardTable[i].zOrder);
    }

    initSkip();
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { showStory(); })));
}

void ZQGameStoryScene::initSkip() {
    stage::Sprite* skip = stage::Sprite::create(kSkipButtonFile);
    if (skip == nullptr) {
        // Without it the story can only be watched to its end.
        STAGE_LOG_WARN(kTag, "no skip button picture %s; the story cannot be skipped", kSkipButtonFile);
        return;
    }
    skip->setPosition(730, 50);
    // Stays hidden until the first tap, see onTouchBegan.
    skip->setVisible(false);
    addChild(skip, kSkipButtonTag, kSkipButtonTag);
}

// Boards 0 to 3 are looked up in the first layer and higher indexes in the second, so 5 means tag
// kFirstBoardTag + 5 there. Gives null when the layer or the board is absent.
Node* ZQGameStoryScene::findBoard(int index) const {
    Node* layer =
        getChildByTag(index < kStoryBoardsInFirstLayer ? kFirstBoardLayerTag : kSecondBoardLayerTag);
    return layer != nullptr ? layer->getChildByTag(kFirstBoardTag + index) : nullptr;
}

// Each call starts one board, the one boardCounter names, and then moves the counter on. The first
// call plays board 0 and leaves 1, so the call at the end of caption 24 plays board 1.
void ZQGameStoryScene::showStory() {
    if (boardCounter == kBoardsDone) {
        storyOver();
        return;
    }
    if (Node* board = findBoard(boardCounter)) {
        runActionInBoard(boardCounter, board);
    } else {
        STAGE_LOG_ERROR(kTag, "story board %d is missing; skipped", boardCounter);
        handOnToNextBoard();
    }
    ++boardCounter;
}

// A board that cannot play its script would never start the next one; the next
// starts at the coming action pass instead, once the counter has moved on.
void ZQGameStoryScene::handOnToNextBoard() {
    runAction(CallFunc::create([this] { showStory(); }));
}

void ZQGameStoryScene::storyOver() {
    Node* fade = getChildByTag(kFadeLayerTag);
    if (fade == nullptr) {
        storyOvoerCallBack();
        return;
    }
    // The skip button still works during this one-second fade, so both it and the fade can reach
    // storyOvoerCallBack; the first to arrive wins.
    fade->runAction(
        Sequence::create(FadeIn::create(1.0f), CallFunc::create([this] { storyOvoerCallBack(); })));
}

void ZQGameStoryScene::storyOvoerCallBack() {
    // The switch below moves the ids on, so a second ending would no longer see
    // that the story was opened at the first start and would skip the loading scene.
    if (storyEnded) return;
    storyEnded = true;

    KXSceneManager* scenes = KXSceneManager::sharedSceneManager();
    if (scenes->getLasttSceneId() == SCENE_SPLASH) {
        // Written before the switch. SplashScene reads this value at the next start and goes
        // straight to the loading scene when it is not zero. A story opened from elsewhere leaves
        // it alone and returns to SCENE_START.
        KXGameSave::sharedGameSave()->updateValue(SAVE_STORY_SEEN, 1, true);
        scenes->runSceneWithId(SCENE_LOADING, false);
        return;
    }
    scenes->runSceneWithId(SCENE_START, false);
}

// Enlarges the node, jitters it and then sets its scale to 1, not to what it was before, so it
// suits nodes that normally stand at scale 1. The node should not be moved by another action
// meanwhile, as the shake sets absolute positions.
void ZQGameStoryScene::shake(Node* node, float duration) {
    if (node == nullptr) return;
    node->setScale(kShakeScale);
    // The shake puts the node back at its position when it ends.
    node->runAction(Sequence::create(ShakeAction::create(duration, kShakeStrength),
                                     CallFuncN::create([this](Node* shaken) { resetShake(shaken); })));
}

void ZQGameStoryScene::resetShake(Node* node) {
    if (node != nullptr) node->setScale(1.0f);
}

// Works in two taps: the first shows the button, the second ends the story when it hits the button
// and hides it again when it misses. Every path returns false, so the touch is not claimed and no
// move or end events follow.
bool ZQGameStoryScene::onTouchBegan(stage::Touch* touch, stage::Event* /*event*/) {
    Node* skip = getChildByTag(kSkipButtonTag);
    if (skip == nullptr) return false;
    if (!skip->isVisible()) {
        skip->setVisible(true);
        return false;
    }
    // The box is in the coordinates of the button's parent, which is this layer, so the touch is
    // converted to this layer's space to match.
    if (!skip->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        skip->setVisible(false);
        return false;
    }
    // Ends without the fade, after the press animation.
    skip->runAction(Sequence::create(stage::ScaleTo::create(0.15f, 1.1f), stage::ScaleTo::create(0.2f, 1.0f),
                                     CallFunc::create([this] { storyOvoerCallBack(); })));
    return false;
}

// Undoes loadStoryRes, so a later visit to the story has to load everything again.
void ZQGameStoryScene::onExit() {
    Layer::onExit();
    stage::ArmatureDataManager::get().removeArmatureFileInfo(kStoryArmatureFile);
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::get();
    // The armature's sheet is not among kStorySheets, so it needs its own call.
    frames.removeSpriteFramesFromFile(kStoryArmatureSheet);
    for (const char* sheet : kStorySheets)
        frames.removeSpriteFramesFromFile(sheet);
    // Comes after the frames are dropped, because a texture that a cached frame still uses would
    // not count as unused.
    stage::TextureCache::get().removeUnusedTextures();
    setTouchEnabled(false);
}

// --- boards ----------------------------------------------------------------------

Node* ZQGameStoryScene::getClippingBoard(int index) {
    if (index < 0 || index >= kStoryBoardCount) {
        STAGE_LOG_ERROR(kTag, "story board %d does not exist", index);
        return nullptr;
    }
    // Picture names count from 1, so board 0 uses "pt_part1_bg_rect.png" and "pt_part1_bg.png".
    const int number = index + 1;
    stage::Sprite* frame = frameSprite(boardFrameName("pt_part%d_bg_rect.png", number));
    stage::Sprite* stencil = frameSprite(boardFrameName("pt_part%d_bg.png", number));
    stage::ClippingNode* clip = stage::ClippingNode::create();
    if (clip == nullptr) return frame;
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    const stage::Size frameSize = frame->getContentSize();
    clip->setPosition(frameSize.width / 2, frameSize.height / 2);
    clip->setTag(kBoardContentTag);

    // The same picture as the stencil but a separate sprite: this one is drawn and carries the
    // elements, the other just gives the shape.
    stage::Sprite* background = frameSprite(boardFrameName("pt_part%d_bg.png", number));
    background->setTag(kBoardContentTag);
    clip->addChild(background);
    // The size has to be set before the centre is computed from it; background and stencil share
    // that centre, so the mask lies exactly over the picture.
    clip->setContentSize(background->getContentSize());
    const stage::Size clipSize = clip->getContentSize();
    const Vec2 centre(clipSize.width / 2, clipSize.height / 2);
    background->setPosition(centre);
    stencil->setPosition(centre);
    // Content shows only inside the background's shape, so pictures that start
    // outside it stay hidden until they move in.
    clip->setStencil(stencil);
    // Parts of the stencil with an alpha of 0.05 or less cut the content away, so the mask follows
    // the picture's outline and not its rectangle.
    clip->setAlphaThreshold(0.05f);

    frame->setPosition(psPosToWorld(kStoryBoardTable[index].start));
    frame->setTag(kFirstBoardTag + index);
    // The negative z draws the content before the frame's own picture, which leaves the border on
    // top.
    frame->addChild(clip, -1);
    return frame;
}

// Fills a board with the elements its script will address; the ids here and in runBoardScript have
// to match, because run passes over an id it cannot find.
void ZQGameStoryScene::addChildToBoard(int index, Node* board) {
    Node* clip = board != nullptr ? board->getChildByTag(kBoardContentTag) : nullptr;
    Node* background = clip != nullptr ? clip->getChildByTag(kBoardContentTag) : nullptr;
    if (background == nullptr) {
        STAGE_LOG_ERROR(kTag, "story board %d has no background; nothing added", index);
        return;
    }
    // Elements of a board share z 0, so those added later are drawn on top. Captions therefore
    // come last in each case.
    switch (index) {
        case 0:
            addPicture(background, "pt_part1_earth.png", 0);
            addCaption(background, 24);
            break;
        case 1:
            addPicture(background, "pt_part2_boss.png", 1);
            addCaption(background, 25);
            addCaption(background, 26);
            break;
        case 2:
            addPicture(background, "pt_part3_hand.png", 3);
            addParticles(background, "lz/sfesr3.plist", 5, false);
            addCaption(background, 27);
            break;
        case 3:
            addPicture(background, "pt_part4_earth.png", 6);
            addPicture(background, "pt_part4_boss1.png", 7);
            addParticles(background, "lz/sfesr4.plist", 8, true);
            addParticles(background, "lz/sfesr5.plist", 9, true);
            addCaption(background, 28);
            addCaption(background, 29);
            break;
        case 4:
            addPicture(background, "pt_part5_earth.png", 10);
            addCaption(background, 30);
            addCaption(background, 31);
            break;
        case 5:
            addPicture(background, "pt_part6_human.png", 11);
            addPicture(background, "pt_part6_monster4.png", 13);
            addPicture(background, "pt_part6_monster3.png", 15);
            addPicture(background, "pt_part6_monster.png", 17);
            addPicture(background, "pt_part6_monster2.png", 19);
            addCaption(background, 32);
            break;
        case 6: {
            addElement(background, orPlaceholder(stage::Armature::create("story_bs"), "armature story_bs"),
                       21);
            if (stage::ParticleSystem* speedLines = stage::ParticleSystem::create("lz/lz_szspeed.plist")) {
                const stage::Size size = background->getContentSize();
                speedLines->setPosition(size.width / 2 - 350, size.height / 2 - 100);
                speedLines->setRotation(90);
                background->addChild(speedLines, 0);
            }
            Node* transformation = stage::Sprite::create("gameStory/pt_part7_bianshen.png");
            addElement(background, orPlaceholder(transformation, "gameStory/pt_part7_bianshen.png"), 23);
            addCaption(background, 33);
            break;
        }
        default:
            break;
    }
}

// Slides the board to its place and starts its script at the same moment; the script waits by
// itself through the delay it is given.
void ZQGameStoryScene::runActionInBoard(int index, Node* board) {
    if (board == nullptr || index < 0 || index >= kStoryBoardCount) return;
    float lead = 0;
    if (index == kBoardThatClearsTheFirstLayer) {
        lead = kFirstLayerExitSeconds;
        // Boards 0 to 3 are children of this layer, so one move takes all of them away.
        if (Node* firstLayer = getChildByTag(kFirstBoardLayerTag))
            firstLayer->runAction(MoveBy::create(kFirstLayerExitSeconds, Vec2(-800, 0)));
    }
    // Serves as the slide's length and as the script's start time. It is 0.2 s for most boards and
    // 0.3 + 0.2 = 0.5 s for board 4, whose slide begins after the 0.3 s lead and so ends at 0.8 s.
    const float baseTime = lead + 0.2f;
    board->runAction(Sequence::create(DelayTime::create(lead),
                                      MoveTo::create(baseTime, psPosToWorld(kStoryBoardTable[index].end))));

    Node* clip = board->getChildByTag(kBoardContentTag);
    Node* background = clip != nullptr ? clip->getChildByTag(kBoardContentTag) : nullptr;
    if (background == nullptr) {
        STAGE_LOG_ERROR(kTag, "story board %d has no background; skipped", index);
        handOnToNextBoard();
        return;
    }
    runBoardScript(index, background, baseTime);
}

// Gives each element its own sequence. The sequences run side by side and all count from the start
// of the board, with t0 as the earliest step. One caption per board ends with nextBoard, which
// keeps the story going; without that step it would stop at this board.
void ZQGameStoryScene::runBoardScript(int index, Node* background, float t0) {
    auto element = [background](int id) { return background->getChildByTag(id); };
    auto run = [&element](int id, std::vector<stage::FiniteTimeAction*> steps) {
        if (Node* node = element(id)) node->runAction(Sequence::create(steps));
    };
    auto after = [](float seconds) { return DelayTime::create(seconds); };
    auto fadeIn = [](float seconds) { return FadeIn::create(seconds); };
    auto moveToTarget = [background](int id, float seconds) {
        return MoveTo::create(seconds, targetOf(id, background));
    };
    // These callbacks run long after this function has returned, so they capture this and plain
    // values, never a local by reference.
    auto nextBoard = [this] { return CallFunc::create([this] { showStory(); }); };
    auto restart = [this] { return CallFuncN::create([this](Node* node) { handEffectShow(node); }); };
    auto shakeFor = [this](float seconds) {
        return CallFuncN::create([this, seconds](Node* node) { shakeCallBak(node, seconds); });
    };

    switch (index) {
        case 0:
            run(0, {after(t0), stage::RotateBy::create(2.2f, 30)});
            // With t0 = 0.2 the caption starts at 0.4 s, is fully visible at 0.75 s and calls the
            // next board at 2.75 s, after the earth's turn has ended at 2.4 s.
            run(24, {after(t0 + 0.2f), fadeIn(0.35f), after(2.0f), nextBoard()});
            break;
        case 1: {
            run(25, {after(t0 + 0.3f), fadeIn(0.15f)});
            run(26, {after(t0 + 0.3f + 0.15f + 0.1f), fadeIn(0.35f), after(2.0f), nextBoard()});
            // As many bobs as fit before caption 26's wait ends.
            const float captionWaitEnds = t0 + 2.55f;
            // t0 cancels out: (2.55 - 0.3) / 0.6 = 3.75, and the cast cuts this to 3 bobs, or 1.8
            // s. Each bob goes up and down by 10, so the boss ends on its target point.
            const auto bobs = static_cast<unsigned>((captionWaitEnds - t0 - 0.3f) / 0.6f);
            run(1, {after(t0), moveToTarget(1, 0.3f),
                    stage::Repeat::create(Sequence::create(MoveBy::create(0.3f, Vec2(0, 10)),
                                                           MoveBy::create(0.3f, Vec2(0, -10))),
                                          bobs)});
            break;
        }
        case 2:
            run(3, {after(t0), moveToTarget(3, 0.3f)});
            // The particles start at the moment the hand arrives, 0.3 s after t0.
            run(5, {after(t0 + 0.3f), restart()});
            run(27, {after(t0 + 0.8f), fadeIn(0.2f), after(0.8f), nextBoard()});
            break;
        case 3:
            // Both systems were already running when they were added; the reset makes them begin
            // anew with the board in view.
            run(8, {after(t0 + 0.1f), restart()});
            run(9, {after(t0 + 0.1f), restart()});
            run(28, {after(t0 + 0.4f), fadeIn(0.1f)});
            run(29, {after(t0 + 0.6f), fadeIn(0.2f), after(2.0f), nextBoard()});
            break;
        case 4:
            run(10, {after(t0), shakeFor(1.0f)});
            // A fade of zero length shows the caption at once. Its shake runs from t0 + 0.1 to t0
            // + 0.8, which is when caption 31 begins to appear.
            run(30, {after(t0 + 0.1f), fadeIn(0), shakeFor(0.7f)});
            run(31, {after(t0 + 0.8f), fadeIn(0.2f), after(2.0f), nextBoard()});
            break;
        case 5:
            for (int i = 0; i < 5; ++i) {
                // Gives the ids 11, 13, 15, 17 and 19; the even ids between and after them are
                // their targets. The figures enter 0.2 s apart, and the last arrives at t0 + 1.0,
                // just as caption 32 starts to fade in.
                const int id = 11 + 2 * i;
                run(id, {after(t0 + 0.2f * static_cast<float>(i)), moveToTarget(id, 0.2f)});
            }
            run(32, {after(t0 + 1.0f), fadeIn(0.2f), after(2.0f), nextBoard()});
            break;
        case 6:
            // The figure arrives at t0 + 0.2 and starts its animation at t0 + 0.7, 0.2 s before
            // the transformation picture begins to shake.
            run(21, {after(t0), moveToTarget(21, 0.2f), after(0.5f),
                     CallFuncN::create([this](Node* node) { showBoard7ArmatureCallBack(node); })});
            // Board 6 is the last in the table, so this caption's showStory call, at t0 + 3.4,
            // leads on to the story's end.
            run(33, {after(t0 + 0.2f), fadeIn(0.2f), after(3.0f), nextBoard()});
            run(23, {after(t0 + 0.9f), fadeIn(0), shakeFor(0.7f)});
            break;
        default:
            break;
    }
}

void ZQGameStoryScene::handEffectShow(Node* particles) {
    // The cast fails for the empty node that stands in for a missing particle file, and the step
    // then does nothing.
    if (auto* system = dynamic_cast<stage::ParticleSystem*>(particles)) system->resetSystem();
}

// Reached through shakeFor, whose step takes no time in its sequence: the shake runs as a separate
// action, and the sequence does not wait for it.
void ZQGameStoryScene::shakeCallBak(Node* node, float duration) {
    shake(node, duration);
}

void ZQGameStoryScene::showBoard7ArmatureCallBack(Node* armature) {
    if (auto* figure = dynamic_cast<stage::Armature*>(armature)) figure->getAnimation()->play("equip");
}
