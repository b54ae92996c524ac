/*
 * Checks how handlers registered under a name are called, kept and removed when something is
 * posted. The fixture's observe() registers a handler that appends a label to calls and the posted
 * object to objects, so a test posts and then compares those vectors with the expected order. The
 * centre is one shared instance reached through get(), and the handlers capture the fixture, so a
 * registration is usable only while its test is running.
 */
#include "stage/ui/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/HeadlessEngine.h"

namespace stage {
namespace {

struct Observer : Ref {
    Observer() = default;
};

class NotificationCenterTest : public testing::HeadlessEngine {
public:
    NotificationCenter& centre() { return NotificationCenter::get(); }
    // Registers `who` for `name`, recording "who" on each call.
    void observe(Ref* target, const std::string& who, const std::string& name = "VANTU") {
        centre().addObserver(
            target,
            [this, who](Ref* object) {
                calls.push_back(who);
                objects.push_back(object);
            },
            name);
    }

    // Held by value, so the fixture owns them. Tests pass their addresses, and the address is what
    // tells one target from another.
    Observer a, b, c;
    std::vector<std::string> calls;
    std::vector<Ref*> objects;
};

TEST_F(NotificationCenterTest, PostReachesTheObserversOfTheNameInTheOrderAdded) {
    observe(&b, "b");
    observe(&a, "a");
    observe(&c, "c", "OTHER");
    Node* payload = Node::create();

    // b was added before a, so the result must be "b", "a". c listens to another name and stays
    // silent.
    centre().postNotification("VANTU", payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(objects, (std::vector<Ref*>{payload, payload}));

    centre().postNotification("NOBODY");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, EachTargetAndNameRegistersOnce) {
    observe(&a, "a");
    // A second handler for the same target and name is ignored, so the post records "a" and not "a
    // again". The same target under OTHER is a separate registration, which makes the final count
    // 2.
    observe(&a, "a again");
    observe(&a, "a other", "OTHER");
    centre().addObserver(&b, nullptr, "VANTU");  // no handler: logged, not registered
    centre().postNotification("VANTU");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(centre().observerCount(), 2u);
    EXPECT_TRUE(logged("without a handler"));
}

TEST_F(NotificationCenterTest, RemovingObserversOfATarget) {
    observe(&a, "a");
    observe(&a, "a other", "OTHER");
    observe(&b, "b");
    // Takes b off this one name, so the first post records just "a". removeAllObservers(&a) then
    // drops both names of a, and the last two posts add nothing.
    centre().removeObserver(&b, "VANTU");
    centre().postNotification("VANTU");
    centre().removeAllObservers(&a);
    centre().postNotification("VANTU");
    centre().postNotification("OTHER");
    centre().removeAllObservers(&c);  // nothing registered: no-op
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(centre().observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostApplyFromTheMomentTheyAreMade) {
    struct Case {
        const char* name;
        std::function<void(NotificationCenterTest&)> duringA;
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    // A removal already counts in the running post, while an added observer waits for the next
    // one: "late" appears only in secondPost. After a reset, b and c are no longer reached even
    // though the post had started.
    const Case cases[] = {
        {"a removes itself",
         [](NotificationCenterTest& t) { t.centre().removeAllObservers(&t.a); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a removes a later observer",
         [](NotificationCenterTest& t) { t.centre().removeAllObservers(&t.b); },
         {"a", "c"},
         {"a", "c"}},
        {"a adds an observer",
         [](NotificationCenterTest& t) {
             // Static because the registration outlives this lambda: the second post still calls
             // the handler for this target.
             static Observer late;
             t.observe(&late, "late");
         },
         {"a", "b", "c"},
         {"a", "b", "c", "late"}},
        {"a resets the centre", [](NotificationCenterTest&) { NotificationCenter::reset(); }, {"a"}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Also drops the handler of the previous row, which refers to that row's own ran flag.
        NotificationCenter::reset();
        calls.clear();
        bool ran = false;
        centre().addObserver(
            &a,
            [&](Ref*) {
                calls.push_back("a");
                // The change is made once, so the second post shows its lasting effect and not a
                // repeat of it.
                if (ran) return;
                ran = true;
                test.duringA(*this);
            },
            "VANTU");
        observe(&b, "b");
        observe(&c, "c");

        centre().postNotification("VANTU");
        EXPECT_EQ(calls, test.firstPost);
        calls.clear();
        centre().postNotification("VANTU");
        EXPECT_EQ(calls, test.secondPost);
    }
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItsNodeAndThePayloadsOwnerDuringThePost) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* screen = Node::create();
    scene->addChild(screen);
    Node* payload = Node::create();
    scene->addChild(payload);
    stepFrames(1);  // only the scene holds them now

    centre().addObserver(
        screen,
        [&](Ref* object) {
            // From here the registration is gone while its handler is still running, and the next
            // two lines take both nodes from the scene that held them. The centre therefore has to
            // keep the handler, the target and the payload alive until the call returns.
            centre().removeAllObservers(screen);
            screen->removeFromParent();
            static_cast<Node*>(object)->removeFromParent();
            // Both live until the handler returns.
            screen->setTag(1);
            static_cast<Node*>(object)->setTag(2);
            calls.push_back("screen");
        },
        "VANTU");
    centre().postNotification("VANTU", payload);
    EXPECT_EQ(calls, (std::vector<std::string>{"screen"}));
    EXPECT_EQ(centre().observerCount(), 0u);
}

}  // namespace
}  // namespace stage
