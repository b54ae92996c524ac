/*
 * Checks how a menu turns touches into button presses. Most tests send touches through the
 * director's dispatcher to a menu in a running scene; a few call the menu's touch handlers
 * directly. Each button records its name when activated, and a backdrop below the menus counts the
 * touches that get past them, so a test can tell a swallowed touch from an ignored one. The last
 * group has handlers remove the item, the menu or the scene during the press, with probe nodes
 * reporting when the objects are really destroyed.
 */
#include "stage/ui/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/core/TouchDispatcher.h"
#include "stage/ui/MenuItemSprite.h"
#include "stage/ui/MenuItemToggle.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

// A plain image that reports its destruction, so a test can see that a removed
// button really went (and went only after its handler returned).
class ProbeImage : public Node {
public:
    // The flag is written by the destructor, so it has to outlive the node. Null means nobody is
    // watching.
    static ProbeImage* create(float width, float height, bool* destroyed) {
        auto* node = createObject<ProbeImage>();
        node->destroyed_ = destroyed;
        node->setContentSize(Size(width, height));
        return node;
    }
    ~ProbeImage() override {
        if (destroyed_ != nullptr) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// A full-screen layer below the menus that claims whatever reaches it.
class Backdrop : public Layer {
public:
    static Backdrop* create() {
        auto* layer = createObject<Backdrop>();
        layer->setTouchEnabled(true);
        return layer;
    }
    // Claims the touch, so `began` goes up once for each touch that no menu above has taken.
    bool onTouchBegan(Touch* /*touch*/, Event* /*event*/) override {
        ++began;
        return true;
    }
    int began = 0;
};

Node* image(float width, float height) {
    Node* node = Node::create();
    node->setContentSize(Size(width, height));
    return node;
}

// Buttons are 40 × 40, so one at kLeft covers x from 80 to 120 and one at kRight from 180 to 220.
// They never overlap, and kNowhere is outside both.
constexpr Vec2 kLeft(100, 100);
constexpr Vec2 kRight(200, 100);
constexpr Vec2 kNowhere(600, 400);

class MenuTest : public testing::HeadlessEngine {
protected:
    void SetUp() override {
        HeadlessEngine::SetUp();
        scene = Scene::create();
        runScene(scene);
        backdrop = Backdrop::create();
        // The low z puts the backdrop under the menus, which a test adds at a higher z, so they
        // are offered a touch first.
        scene->addChild(backdrop, -10);
    }

    // A 40 × 40 button centred at `centre`, recording its presses by name.
    MenuItemSprite* button(const std::string& name, Vec2 centre) {
        // The lambda copies the name, since the caller's string may be a temporary that is gone by
        // the time of the press.
        MenuItemSprite* item =
            MenuItemSprite::create(image(40, 40), image(40, 40), [this, name](Ref* sender) {
                pressed.push_back(name);
                senders.push_back(sender);
            });
        item->setPosition(centre);
        return item;
    }

    // Placed the way most screens place menus: at the origin.
    Menu* menuAtOrigin(std::vector<MenuItem*> items, Node* parent = nullptr) {
        Menu* menu = Menu::create(items);
        // Overrides the default place at the window centre, so that an item's position is also its
        // position in the scene and taps can use the same constants.
        menu->setPosition(0, 0);
        menu->setAnchorPoint(Vec2(0, 0));
        (parent != nullptr ? parent : scene)->addChild(menu);
        return menu;
    }

    TouchDispatcher& touches() { return Director::get().getTouchDispatcher(); }
    // Down and up at one point with no frame in between: the whole press, handler included, has
    // run when this returns.
    void tapAt(Vec2 point, int id = 0) {
        touches().touchBegan(id, point);
        touches().touchEnded(id, point);
    }

    // Touch data counts y down from the top, while the tests count up from the bottom. In a window
    // 480 high, a world y of 100 is passed as 380.
    static Touch* syntheticTouch(Vec2 world) {
        Touch* touch = Touch::create();
        touch->setTouchInfo(0, world.x, Director::get().getWinSize().height - world.y);
        return touch;
    }

    Scene* scene = nullptr;
    Backdrop* backdrop = nullptr;
    std::vector<std::string> pressed;
    std::vector<Ref*> senders;
};

TEST_F(MenuTest, DefaultsToTheWindowCentreWithItsAnchorIgnored) {
    Menu* menu = Menu::create();
    // Half of the 800 × 480 window.
    EXPECT_EQ(menu->getPosition(), Vec2(400, 240));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu->getContentSize(), Size(800, 480));

    // An item at the menu's origin sits at the window centre.
    menu->addChild(button("centre", Vec2(0, 0)));
    scene->addChild(menu);
    // Ten units off the centre on both axes, within the button's half size of 20.
    tapAt(Vec2(410, 230));
    EXPECT_EQ(pressed, (std::vector<std::string>{"centre"}));
}

TEST_F(MenuTest, ItemsComeInTheOrderGivenAndTakeZAndTag) {
    MenuItem* a = button("a", kLeft);
    MenuItem* b = button("b", kRight);
    // The null in the middle is skipped and does not end the list, so b still gets in.
    Menu* fromList = Menu::create(a, nullptr, b, nullptr);
    ASSERT_EQ(fromList->getChildrenCount(), 2u);
    EXPECT_EQ(fromList->getChildren()[0], a);
    EXPECT_EQ(fromList->getChildren()[1], b);
    // Items from a list get a rising z, so later ones lie in front.
    EXPECT_LT(a->getLocalZOrder(), b->getLocalZOrder());

    Menu* empty = Menu::create();
    MenuItem* tagged = button("tagged", kLeft);
    empty->addChild(tagged, 100, 7);
    EXPECT_EQ(empty->getChildByTag(7), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 100);
}

TEST_F(MenuTest, TapActivatesTheItemWithItAsSenderAndShowsThePressLookWhileHeld) {
    MenuItemSprite* left = button("left", kLeft);
    menuAtOrigin({left, button("right", kRight)});

    // An offset of 15 is still inside the button, whose edge is 20 from its centre.
    touches().touchBegan(0, kLeft + Vec2(15, -15));
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    // Touching down shows the pressed look but does not activate; that waits for the lift.
    EXPECT_TRUE(pressed.empty());

    touches().touchEnded(0, kLeft);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
    EXPECT_EQ(senders, (std::vector<Ref*>{left}));
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(left->getNormalImage()->isVisible());
    EXPECT_EQ(backdrop->began, 0);  // swallowed
}

TEST_F(MenuTest, TheFingerDecidesWhichItemIsPressedWhenLifted) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up at the last point
        std::vector<std::string> pressed;
    };
    // The last point of each path decides: the press may leave a button, return to it or move to
    // another. The wobble of 19 stays just inside the edge at 20.
    const Case cases[] = {
        {"moved off before release", {kLeft, kNowhere}, {}},
        {"moved off and back", {kLeft, kNowhere, kLeft}, {"left"}},
        {"slid to the other button", {kLeft, kRight}, {"right"}},
        {"wobble inside the button", {kLeft, kLeft + Vec2(19, 19)}, {"left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        MenuItemSprite* left = button("left", kLeft);
        MenuItemSprite* right = button("right", kRight);
        Menu* menu = menuAtOrigin({left, right});

        touches().touchBegan(0, c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i)
            touches().touchMoved(0, c.path[i]);
        // Must be read before the lift, which clears the pressed look of both buttons.
        const bool leftHeld = left->isSelected();
        const bool rightHeld = right->isSelected();
        touches().touchEnded(0, c.path.back());

        EXPECT_EQ(pressed, c.pressed);
        // A button should be held at the last point exactly when the lift is going to activate it,
        // so the expected look is worked out from the expected presses.
        const bool endsOnLeft = c.pressed == std::vector<std::string>{"left"};
        const bool endsOnRight = c.pressed == std::vector<std::string>{"right"};
        EXPECT_EQ(leftHeld, endsOnLeft);
        EXPECT_EQ(rightHeld, endsOnRight);
        EXPECT_FALSE(left->isSelected());
        EXPECT_FALSE(right->isSelected());
        // Each round builds a new menu at the same place, so the old one must go or it could take
        // the next round's touches.
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, CancelledReleasesWithoutActivating) {
    MenuItemSprite* left = button("left", kLeft);
    Menu* menu = menuAtOrigin({left});
    touches().touchBegan(0, kLeft);
    touches().touchCancelled(0, kLeft);

    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(pressed.empty());
    // A menu still tracking the cancelled touch would refuse the next finger.
    EXPECT_FALSE(menu->isTrackingTouch());
}

TEST_F(MenuTest, TouchesThatMissEveryUsableItemPassThrough) {
    struct Case {
        const char* name;
        std::function<void(MenuItem*)> spoil;
        Vec2 at;
    };
    const Case cases[] = {
        {"outside every item", [](MenuItem*) {}, kNowhere},
        {"on a disabled item", [](MenuItem* item) { item->setEnabled(false); }, kLeft},
        {"on a hidden item", [](MenuItem* item) { item->setVisible(false); }, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backdrop->began = 0;
        MenuItem* left = button("left", kLeft);
        // Spoiled before the item joins the menu, so the state has to be looked at when the touch
        // arrives.
        c.spoil(left);
        Menu* menu = menuAtOrigin({left});
        tapAt(c.at);
        EXPECT_TRUE(pressed.empty());
        // The backdrop got the touch, so the menu did not swallow it. An empty press list alone
        // would not show that.
        EXPECT_EQ(backdrop->began, 1);
        menu->removeFromParent();
    }
}

TEST_F(MenuTest, AMenuIgnoresTouchesWhileDisabledOrNotShown) {
    struct Case {
        const char* name;
        std::function<void(Menu*, Node*)> hide;
        std::function<void(Menu*, Node*)> show;
    };
    // The third case leaves the menu itself visible and hides its parent, so checking the menu's
    // own flag would not be enough.
    const Case cases[] = {
        {"disabled", [](Menu* m, Node*) { m->setEnabled(false); },
         [](Menu* m, Node*) { m->setEnabled(true); }},
        {"invisible", [](Menu* m, Node*) { m->setVisible(false); },
         [](Menu* m, Node*) { m->setVisible(true); }},
        {"inside an invisible parent", [](Menu*, Node* p) { p->setVisible(false); },
         [](Menu*, Node* p) { p->setVisible(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        Node* panel = Node::create();
        scene->addChild(panel);
        Menu* menu = menuAtOrigin({button("left", kLeft)}, panel);

        c.hide(menu, panel);
        tapAt(kLeft);
        EXPECT_TRUE(pressed.empty());

        c.show(menu, panel);
        // The same tap now works, which shows that the hidden or disabled state was what stopped
        // the first one and that it can be undone.
        tapAt(kLeft);
        EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
        panel->removeFromParent();
    }
}

TEST_F(MenuTest, DisablingTheMenuMidPressReleasesWithoutActivating) {
    MenuItemSprite* left = button("left", kLeft);
    Menu* menu = menuAtOrigin({left});
    touches().touchBegan(0, kLeft);
    menu->setEnabled(false);
    // The pressed look goes as soon as the menu is disabled, without waiting for the finger to
    // lift.
    EXPECT_FALSE(left->isSelected());
    touches().touchEnded(0, kLeft);
    EXPECT_TRUE(pressed.empty());

    menu->setEnabled(true);
    tapAt(kLeft);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, OverlappingItemsHighestZThenLatestAddedWins) {
    Menu* menu = menuAtOrigin({});
    menu->addChild(button("high z, added first", kLeft), 5);
    menu->addChild(button("low z", kLeft), 1);
    // Both buttons lie under the finger. The one with z 5 wins over the one added later with z 1.
    tapAt(kLeft);
    menu->addChild(button("high z, added last", kLeft + Vec2(10, 0)), 5);
    // The tap at x 105 is inside both z 5 buttons, which cover 80 to 120 and 90 to 130. With equal
    // z the one added last wins.
    tapAt(kLeft + Vec2(5, 0));
    EXPECT_EQ(pressed, (std::vector<std::string>{"high z, added first", "high z, added last"}));
}

TEST_F(MenuTest, HitTestIsInTheItemsOwnSpace) {
    MenuItem* big = button("big", kLeft);
    big->setScale(2);  // now covers 80 × 80 around its centre
    menuAtOrigin({big});
    // An offset of 35 misses the unscaled button (20) but hits the scaled one (40). The next tap,
    // at 45, misses both, so one press is recorded.
    tapAt(kLeft + Vec2(35, 35));
    tapAt(kLeft + Vec2(45, 0));
    EXPECT_EQ(pressed, (std::vector<std::string>{"big"}));
}

TEST_F(MenuTest, OneFingerAtATime) {
    MenuItemSprite* left = button("left", kLeft);
    menuAtOrigin({left, button("right", kRight)});
    touches().touchBegan(0, kLeft);
    touches().touchBegan(1, kRight);  // refused by the busy menu, taken below
    EXPECT_EQ(backdrop->began, 1);
    touches().touchEnded(1, kRight);
    // The second finger came and went in the meantime; the first finger's press must still be
    // there to finish.
    touches().touchEnded(0, kLeft);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, RemovingItsListenersMakesTheMenuDeafForGood) {
    // Built and silenced before it enters, as an owner that forwards touches does.
    Menu* menu = Menu::create(button("left", kLeft));
    menu->setPosition(0, 0);
    // Done before the menu enters the scene, so entering must not register listeners again.
    touches().removeListenersOf(menu);
    scene->addChild(menu);
    tapAt(kLeft);
    EXPECT_TRUE(pressed.empty());

    // False leaves out the cleanup, so coming back keeps the menu deaf. The cleaned-up case is
    // tested separately below.
    menu->removeFromParent(false);
    scene->addChild(menu);
    tapAt(kLeft);
    EXPECT_TRUE(pressed.empty());
    // Both taps fell through to the backdrop, one for each time the menu was in the scene.
    EXPECT_EQ(backdrop->began, 2);

    // Its owner still drives it through the handlers.
    Touch* touch = syntheticTouch(kLeft);
    EXPECT_TRUE(menu->onTouchBegan(touch, nullptr));
    menu->onTouchMoved(touch, nullptr);
    menu->onTouchEnded(touch, nullptr);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, ACleanedUpMenuListensAgainWhenReAdded) {
    // Holds the menu while it has no parent, so it can be added a second time.
    RefPtr<Menu> menu = Menu::create(button("left", kLeft));
    menu->setPosition(0, 0);
    scene->addChild(menu.get());
    // With cleanup the menu starts afresh, unlike a removal with false after its listeners were
    // taken away.
    menu->removeFromParent(true);
    tapAt(kLeft);
    EXPECT_TRUE(pressed.empty());

    scene->addChild(menu.get());
    tapAt(kLeft);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, DirectCallsFollowTheSameRules) {
    MenuItemSprite* left = button("left", kLeft);
    Menu* menu = menuAtOrigin({left});
    touches().removeListenersOf(menu);

    // A refused touch must leave no press behind, or the valid one that follows would be turned
    // away as a second finger.
    EXPECT_FALSE(menu->onTouchBegan(syntheticTouch(kNowhere), nullptr));
    Touch* touch = syntheticTouch(kLeft);
    EXPECT_TRUE(menu->onTouchBegan(touch, nullptr));
    // The refusal must also leave the first press alone: the selected item is still the left one.
    EXPECT_FALSE(menu->onTouchBegan(syntheticTouch(kLeft), nullptr));  // busy
    EXPECT_EQ(menu->getSelectedItem(), left);
    menu->onTouchEnded(touch, nullptr);
    menu->onTouchEnded(touch, nullptr);  // no press left: nothing happens
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

TEST_F(MenuTest, LeavingMidPressReleasesTheItem) {
    MenuItemSprite* left = button("left", kLeft);
    RefPtr<Menu> menu = menuAtOrigin({left});
    touches().touchBegan(0, kLeft);
    // Leaving the scene has to drop the press by itself, because the end of this touch must no
    // longer activate anything.
    menu->removeFromParent(false);
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(menu->isTrackingTouch());
    touches().touchEnded(0, kLeft);
    EXPECT_TRUE(pressed.empty());

    scene->addChild(menu.get());
    // Its listeners were never removed by hand, so the menu hears touches again without having
    // been cleaned up.
    tapAt(kLeft);
    EXPECT_EQ(pressed, (std::vector<std::string>{"left"}));
}

// Handlers that tear down what is being pressed: the item, its menu, the
// screen holding the menu, or the scene. Under the sanitizers a use after free
// fails the test.
class MenuTeardownTest : public MenuTest {
protected:
    // Builds screen, menu and button and taps once, so the handler has already run when this
    // returns. The lambda reads `item` and `menu` through the fixture at the time of the tap, when
    // both are set, though `menu` is still null when the lambda is made.
    void pressWith(std::function<void(MenuItem* item, Menu* menu, Node* screen)> handler) {
        screen = Layer::create();
        scene->addChild(screen);
        item = MenuItemSprite::create(ProbeImage::create(40, 40, &itemGone), nullptr,
                                      [this, handler](Ref* sender) {
                                          handler(item, menu, screen);
                                          // Still usable after the removal: the menu holds it until the
                                          // handler returns.
                                          static_cast<Node*>(sender)->setTag(99);
                                          // The probe is a child of the item and is released along
                                          // with it, so this flag tells whether the item is still
                                          // alive.
                                          EXPECT_FALSE(itemGone);
                                          ++calls;
                                      });
        item->setPosition(kLeft);
        menu = Menu::create(item);
        menu->setPosition(0, 0);
        // A second probe, directly in the menu, tells the menu's destruction apart from the
        // item's. At 1 × 1 and away from the tap it does not disturb the hit test.
        menu->addChild(ProbeImage::create(1, 1, &menuGone));
        screen->addChild(menu);
        tapAt(kLeft);
    }

    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    Node* screen = nullptr;
    bool itemGone = false;
    bool menuGone = false;
    int calls = 0;
};

TEST_F(MenuTeardownTest, HandlerRemovesThePressedItem) {
    pressWith([](MenuItem* item, Menu*, Node*) { item->removeFromParent(); });
    // References held until the end of the frame are dropped here; the flags are checked after
    // that.
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(itemGone);
    EXPECT_FALSE(menuGone);
    tapAt(kLeft);
    // One and not two: the tap that removed the item was swallowed, and the second found no button
    // and fell through.
    EXPECT_EQ(backdrop->began, 1);
}

TEST_F(MenuTeardownTest, HandlerRemovesTheMenu) {
    pressWith([](MenuItem*, Menu* menu, Node*) {
        menu->removeFromParent();
        // Touches the menu after its removal: it must live on until the handler has returned to
        // it.
        menu->setTag(5);
    });
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(menuGone);
    EXPECT_TRUE(itemGone);
}

TEST_F(MenuTeardownTest, HandlerRemovesTheScreenHoldingTheMenu) {
    pressWith([](MenuItem*, Menu*, Node* screen) {
        screen->removeFromParent();
        screen->setVisible(false);
    });
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(menuGone);
}

TEST_F(MenuTeardownTest, HandlerClearsAndReplacesTheScene) {
    Scene* next = Scene::create();
    pressWith([&](MenuItem*, Menu*, Node*) {
        // Takes out the screen, the menu and the pressed item at once, while the menu is still in
        // the middle of handling the touch.
        scene->removeAllChildren(true);
        Director::get().replaceScene(next);
    });
    EXPECT_EQ(calls, 1);
    stepFrames(1);
    // Looked at after a frame has run, by which time the replacement must have taken effect and
    // the old nodes must be gone.
    EXPECT_EQ(Director::get().getRunningScene(), next);
    EXPECT_TRUE(menuGone);
    EXPECT_TRUE(itemGone);
}

TEST_F(MenuTeardownTest, ToggleHandlerRemovesTheMenu) {
    screen = Layer::create();
    scene->addChild(screen);
    bool subItemGone = false;
    // Built by hand because pressWith makes a plain sprite item. Here the toggle itself is removed
    // during its own callback.
    MenuItemToggle* toggle = MenuItemToggle::create(
        [&](Ref* sender) {
            menu->removeFromParent();
            // Reads the toggle after its menu was removed, so it must still be alive, with the
            // index already moved from 0 to 1.
            EXPECT_EQ(static_cast<MenuItemToggle*>(sender)->getSelectedIndex(), 1u);
        },
        MenuItemSprite::create(ProbeImage::create(40, 40, &subItemGone), nullptr),
        MenuItemSprite::create(image(40, 40), nullptr));
    toggle->setPosition(kLeft);
    menu = Menu::create(toggle);
    menu->setPosition(0, 0);
    screen->addChild(menu);
    tapAt(kLeft);
    stepFrames(1);
    // The first sub-item was switched out before the handler ran and hung on the toggle's
    // reference alone, so its destruction shows that the toggle let go of it.
    EXPECT_TRUE(subItemGone);
}

}  // namespace
}  // namespace stage
