// The runner steps trees of the standard kinds as records and everything else
// as objects: the same trees through both paths must leave every node in the
// same state, bit for bit, after every frame, with the same setter calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ActionTestSupport.h"
#include "stage/core/ActionManager.h"

namespace stage::testing {
namespace {

// Counts every setter the actions reach, so both paths must also call them alike.
class CountingNode : public Node {
public:
    static CountingNode* create() { return createObject<CountingNode>(); }
    // The letter is logged before the call goes on to Node. A path that writes the same value
    // twice, or skips a write that changes nothing, leaves an equal position but a different
    // string.
    void setPosition(const Vec2& position) override {
        calls.push_back('p');
        Node::setPosition(position);
    }
    // Scale is logged per axis, so setting the axes in the other order shows as well.
    void setScaleX(float sx) override {
        calls.push_back('x');
        Node::setScaleX(sx);
    }
    void setScaleY(float sy) override {
        calls.push_back('y');
        Node::setScaleY(sy);
    }
    void setRotation(float degrees) override {
        calls.push_back('r');
        Node::setRotation(degrees);
    }
    void setOpacity(std::uint8_t opacity) override {
        calls.push_back('o');
        Node::setOpacity(opacity);
    }
    void setColor(const Color3B& color) override {
        calls.push_back('c');
        Node::setColor(color);
    }
    void setVisible(bool visible) override {
        calls.push_back('v');
        Node::setVisible(visible);
    }
    // One letter per call since prepared() emptied it. It grows over the whole case, so the order
    // of calls across several trees on the node is compared too.
    std::string calls;
};

// One or more trees and what the test does to them while they run. run is called twice, once for
// each path, so it has to build its actions anew at each call.
struct Case {
    const char* name;
    std::function<void(Node*)> run;
    // Compared with the live record count right after run, before any frame is stepped.
    bool records = true;  // some of it runs as records when they are on
    // Frames count from 1, so −1 matches none and nothing is stopped.
    int stopTagAt = -1;   // frame at which the test stops tag 7
    bool speeds = false;  // the time scale changes during the run
    bool pauses = false;  // the node is paused for a while
};

// Returns its argument so that it can stand inside an expression. 7 is the tag that the stops and
// expectSameState look for.
Action* tagged(Action* action) {
    action->setTag(7);
    return action;
}

// Used for both bezier kinds, so the same three points serve once as positions and once as offsets
// from the node's start.
const BezierConfig kCurve{Vec2(20, 40), Vec2(60, -10), Vec2(80, 30)};

std::vector<Case> cases() {
    return {
        {"move to", [](Node* n) { n->runAction(MoveTo::create(1.3f, Vec2(50, -20))); }},
        {"move by", [](Node* n) { n->runAction(MoveBy::create(0.7f, Vec2(-33.3f, 12.1f))); }},
        {"jump to", [](Node* n) { n->runAction(JumpTo::create(1, Vec2(30, 0), 20, 3)); }},
        {"jump by", [](Node* n) { n->runAction(JumpBy::create(0.9f, Vec2(-30, 5), -15, 2)); }},
        {"bezier to", [](Node* n) { n->runAction(BezierTo::create(1.1f, kCurve)); }},
        {"bezier by", [](Node* n) { n->runAction(BezierBy::create(0.6f, kCurve)); }},
        {"scale to", [](Node* n) { n->runAction(ScaleTo::create(0.7f, 2, 0.5f)); }},
        {"scale by", [](Node* n) { n->runAction(ScaleBy::create(0.45f, 1.5f)); }},
        {"rotate to across 180", [](Node* n) { n->runAction(RotateTo::create(0.9f, -170)); }},
        {"rotate by", [](Node* n) { n->runAction(RotateBy::create(0.3f, 725)); }},
        {"fade to", [](Node* n) { n->runAction(FadeTo::create(0.8f, 13)); }},
        {"fade in", [](Node* n) { n->runAction(FadeIn::create(0.4f)); }},
        {"fade out", [](Node* n) { n->runAction(FadeOut::create(0.55f)); }},
        {"tint to", [](Node* n) { n->runAction(TintTo::create(0.6f, 250, 3, 128)); }},
        {"blink", [](Node* n) { n->runAction(Blink::create(1, 5)); }},
        {"show, hide, delay",
         [](Node* n) {
             n->runAction(Hide::create());
             n->runAction(Sequence::create(DelayTime::create(0.3f), Show::create()));
         }},
        {"zero durations",
         [](Node* n) {
             // Both end in the start step, with no time passed.
             n->runAction(MoveBy::create(0, Vec2(5, 5)));
             n->runAction(FadeTo::create(0, 9));
         }},
        {"nested sequences and spawns",
         [](Node* n) {
             // A sequence inside a sequence, and a spawn whose parts last 0.4, 0.3 and 0.3 s, so
             // the step behind the spawn has to wait for the longest. The closing hide, short
             // delay and show come after the blink has written visibility as well.
             n->runAction(Sequence::create(
                 MoveBy::create(0.3f, Vec2(10, 0)),
                 Sequence::create(FadeTo::create(0.2f, 90), Show::create()),
                 Spawn::create(RotateBy::create(0.4f, 90), ScaleTo::create(0.3f, 0.5f),
                               Sequence::create(DelayTime::create(0.1f), Blink::create(0.2f, 2))),
                 Hide::create(), DelayTime::create(0.05f), Show::create()));
         }},
        {"repeat 0",
         [](Node* n) {
             // A repeat without turns stands in front of a move: both paths have to get past it in
             // the same step and with the same calls.
             n->runAction(Sequence::create(Repeat::create(MoveBy::create(0.2f, Vec2(3, 0)), 0),
                                           MoveBy::create(0.1f, Vec2(0, 4))));
         }},
        {"repeat 1",
         [](Node* n) { n->runAction(Repeat::create(JumpBy::create(0.3f, Vec2(9, 0), 5, 1), 1)); }},
        {"repeat n",
         [](Node* n) {
             // A turn lasts 0.3 s, which is 20 frames of 0.015 game seconds. Turn ends therefore
             // fall on a frame, where rounding decides between this frame and the next, and both
             // paths have to decide alike.
             n->runAction(Repeat::create(
                 Sequence::create(MoveBy::create(0.2f, Vec2(7, 1)), RotateBy::create(0.1f, 15)), 4));
         }},
        {"repeat forever",
         [](Node* n) {
             // Still running after the last frame, so removing the node is what has to free its
             // records.
             n->runAction(RepeatForever::create(
                 Sequence::create(MoveBy::create(0.5f, Vec2(40, 10)), FadeTo::create(0.5f, 60))));
         }},
        {"repeat forever of a zero-length action",
         [](Node* n) {
             n->runAction(
                 RepeatForever::create(Sequence::create(MoveBy::create(0, Vec2(1, 0)), Hide::create())));
         }},
        {"eased kinds",
         [](Node* n) {
             // Six trees on one node, several of them writing the same position or rotation, so
             // the order in which they step matters. The back curves drive a spawn past 1 and a
             // repeat below 0, and the last tree puts one ease inside another.
             n->runAction(EaseSineIn::create(MoveBy::create(0.7f, Vec2(50, 0))));
             n->runAction(EaseBackOut::create(Spawn::create(ScaleTo::create(1, 2), FadeTo::create(0.5f, 0))));
             n->runAction(EaseBounceIn::create(
                 Sequence::create(RotateBy::create(0.3f, 30), RotateTo::create(0.3f, 0))));
             n->runAction(EaseBackIn::create(Repeat::create(MoveBy::create(0.25f, Vec2(0, 10)), 3)));
             n->runAction(EaseSineOut::create(TintTo::create(0.4f, 0, 0, 0)));
             n->runAction(EaseBounceOut::create(EaseBackIn::create(JumpBy::create(0.9f, Vec2(5, 5), 10, 2))));
         }},
        {"speed changes",
         [](Node* n) {
             n->runAction(RepeatForever::create(
                 Sequence::create(MoveBy::create(0.3f, Vec2(5, 0)), Blink::create(0.2f, 3))));
             n->runAction(Repeat::create(RotateBy::create(0.35f, 40), 5));
         },
         true, -1, true},
        {"paused for a while",
         [](Node* n) {
             // The pause covers frames 20 to 44. By then the move has had about 0.29 of its 0.6 s,
             // so it is held midway and the fade behind it comes correspondingly later.
             n->runAction(Sequence::create(MoveTo::create(0.6f, Vec2(0, 0)), FadeOut::create(0.6f)));
         },
         true, -1, false, true},
        {"stopped by tag mid-sequence",
         [](Node* n) {
             // The move ends after 34 steps of 0.015 s, so the stop at frame 50 falls inside the
             // blink, and the visibility it leaves behind is compared too. The rotation has no tag
             // and goes on.
             n->runAction(tagged(Sequence::create(MoveBy::create(0.5f, Vec2(20, 0)), Blink::create(1, 4),
                                                  FadeTo::create(1, 0))));
             n->runAction(RotateBy::create(2, 100));
         },
         true, 50},
        {"a callback stops its own tree",
         [](Node* n) {
             n->runAction(RepeatForever::create(
                 Sequence::create(ScaleBy::create(0.2f, 1.1f), ScaleBy::create(0.2f, 0.9f))));
             // The callback stops the very tree that is being stepped, so the move behind it has
             // to stay undone on both nodes. The scaling tree above is untagged and runs on; it
             // has no callback and is what gives this case its records.
             n->runAction(
                 tagged(Sequence::create(MoveBy::create(0.3f, Vec2(6, 0)), Blink::create(0.4f, 2),
                                         CallFuncN::create([](Node* target) { target->stopActionByTag(7); }),
                                         MoveBy::create(0.3f, Vec2(0, 6)))));
         },
         true},
        {"a callback stops another tree",
         [](Node* n) {
             // Stopped from the other tree's callback at 0.6 s, in the second turn and in the
             // middle of its move.
             n->runAction(tagged(RepeatForever::create(
                 Sequence::create(MoveBy::create(0.25f, Vec2(4, 0)), Blink::create(0.25f, 1)))));
             n->runAction(Sequence::create(DelayTime::create(0.6f), CallFuncN::create([](Node* target) {
                                               target->stopActionByTag(7);
                                           })));
         }},
        {"a callback runs a tree",
         [](Node* n) {
             // The spawn is added from inside a step, 0.2 s into the run. The tree with the
             // callback makes no records, so the count taken right after run is 0.
             n->runAction(Sequence::create(DelayTime::create(0.2f), CallFuncN::create([](Node* target) {
                                               target->runAction(
                                                   Spawn::create(MoveBy::create(0.4f, Vec2(8, 8)),
                                                                 FadeTo::create(0.3f, 30)));
                                           })));
         },
         false},
        {"one object twice in a tree",
         [](Node* n) {
             // One object stands for both steps, each with its own start and end. The case expects
             // such a tree to make no records.
             MoveBy* twice = MoveBy::create(0.2f, Vec2(5, 0));
             n->runAction(Sequence::create(twice, twice));
         },
         false},
    };
}

class RecordPathTest : public ActionTest {
protected:
    // Both nodes of a case begin alike. Rotation 170 makes the turn to −170 cross 180, and the
    // opacity and colour leave the fades and tints a distance to cover.
    CountingNode* prepared() {
        CountingNode* node = CountingNode::create();
        node->setPosition(Vec2(10, 20));
        node->setRotation(170);
        node->setOpacity(200);
        node->setColor({10, 200, 30});
        scene()->addChild(node);
        // Drops the letters of the setters above, so that only calls made by actions are compared.
        node->calls.clear();
        return node;
    }

    ActionManager& runner() { return director().getActionManager(); }
};

// Floats are compared for equality on purpose: a tolerance would hide the two paths computing in a
// different order.
void expectSameState(const CountingNode& records, const CountingNode& objects) {
    EXPECT_EQ(records.getPositionX(), objects.getPositionX());
    EXPECT_EQ(records.getPositionY(), objects.getPositionY());
    EXPECT_EQ(records.getScaleX(), objects.getScaleX());
    EXPECT_EQ(records.getScaleY(), objects.getScaleY());
    EXPECT_EQ(records.getRotation(), objects.getRotation());
    EXPECT_EQ(records.getOpacity(), objects.getOpacity());
    EXPECT_EQ(records.getColor(), objects.getColor());
    EXPECT_EQ(records.isVisible(), objects.isVisible());
    EXPECT_EQ(records.calls, objects.calls);
    EXPECT_EQ(records.getNumberOfRunningActions(), objects.getNumberOfRunningActions());
    // The nodes run different action objects, so only whether the tag is found can be compared,
    // not the pointers.
    EXPECT_EQ(records.getActionByTag(7) == nullptr, objects.getActionByTag(7) == nullptr);
}

TEST_F(RecordPathTest, EveryTreeLeavesTheSameStateThroughRecordsAndObjects) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Set for each case, because the one with speed changes ends at a scale of 2.
        director().getScheduler().setTimeScale(1.05f);
        CountingNode* records = prepared();
        CountingNode* objects = prepared();
        c.run(records);
        EXPECT_EQ(runner().liveRecordCount() > 0, c.records);
        // The switch counts when a tree is added. It is off only while the second node gets its
        // trees; turning it on again leaves those running as objects.
        runner().setRecordsEnabled(false);
        c.run(objects);
        // The first node's records stay alive while the switch is off, so the same condition
        // holds. In a case without records the count has to remain 0.
        EXPECT_EQ(runner().liveRecordCount() > 0, c.records);
        runner().setRecordsEnabled(true);
        // The first frame adds nothing, so at the starting scale this is 199 × 0.015, nearly 3
        // game seconds. The finite trees end within that time, and their last steps are compared
        // too.
        for (int frame = 1; frame <= 200; ++frame) {
            // Frame 40 sets 2, frame 80 sets 0.5, and so on in turn. The change comes before the
            // step, so both nodes get it in the same frame.
            if (c.speeds && frame % 40 == 0)
                director().getScheduler().setTimeScale(frame % 80 == 0 ? 0.5f : 2.0f);
            if (c.pauses && frame == 20) {
                records->pauseTimersAndActions();
                objects->pauseTimersAndActions();
            }
            if (c.pauses && frame == 45) {
                records->resumeTimersAndActions();
                objects->resumeTimersAndActions();
            }
            if (frame == c.stopTagAt) {
                records->stopActionByTag(7);
                objects->stopActionByTag(7);
            }
            stepFrames(1, 1.0f / 70);
            SCOPED_TRACE(::testing::Message() << "frame " << frame);
            expectSameState(*records, *objects);
            // Leaves at the first frame that differs, since the frames after it would only repeat
            // the difference.
            if (::testing::Test::HasFailure()) return;
        }
        // Trees that repeat for ever are still running here; taking the nodes away has to free
        // their records, so the next case begins with a count of 0.
        records->removeFromParent();
        objects->removeFromParent();
        stepFrames(1);
        EXPECT_EQ(runner().liveRecordCount(), 0u);
    }
}

TEST_F(RecordPathTest, TheActionObjectOfARecordRunKeepsItsTagTargetAndEnd) {
    node()->setPosition(0, 0);
    // A reference of its own, because the action is read and run again after the runner has
    // finished with it.
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(10, 0)));
    move->setTag(4);
    node()->runAction(move.get());
    EXPECT_EQ(move->getTarget(), node());
    EXPECT_FALSE(move->isDone());
    EXPECT_EQ(node()->getActionByTag(4), move.get());
    // The start frame and one quarter make 0.25 of 0.5 s. The third frame reaches the end, which
    // marks the action done, clears its target and takes it out of the lookup by tag.
    stepFrames(2, kQuarter);
    EXPECT_FALSE(move->isDone());
    stepFrames(1, kQuarter);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(node()->getActionByTag(4), nullptr);
    EXPECT_EQ(node()->getPositionX(), 10);
    // Run again, it starts over from where the node now is.
    node()->runAction(move.get());
    stepFrames(3, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 20);
}

// A node whose position setter runs game code: it may stop or run actions in
// the middle of a tree's step.
class ReactingNode : public Node {
public:
    static ReactingNode* create() { return createObject<ReactingNode>(); }
    // The position is stored first, so the callback reads the new one. A callback that set the
    // position itself would come back in here.
    void setPosition(const Vec2& position) override {
        Node::setPosition(position);
        if (onMove) onMove(this);
    }
    std::function<void(ReactingNode*)> onMove;
};

TEST_F(RecordPathTest, ASetterStoppingOrRunningActionsMidStepActsAlikeOnBothPaths) {
    struct Reaction {
        const char* name;
        std::function<void(ReactingNode*)> onMove;
        std::size_t childrenAtFrame40;  // of the nodes' parent: the reaction happened
    };
    const Reaction reactions[] = {
        {"stops its own actions",
         [](ReactingNode* n) {
             // The setter is called from the first part of the spawn, so the stop comes while the
             // blink, and the fade in the next tree, are still due in this pass.
             if (n->getPositionX() > 30) n->stopAllActions();
         },
         2},
        {"stops by tag, then runs a tree",
         [](ReactingNode* n) {
             // Once the tagged tree is stopped the lookup gives null, so the rotation is added a
             // single time.
             if (n->getPositionX() <= 30 || n->getActionByTag(7) == nullptr) return;
             n->stopActionByTag(7);
             n->runAction(RotateBy::create(0.5f, 45));
         },
         2},
        {"runs trees on new nodes",
         [](ReactingNode* n) {
             // Each position write adds one node, the write of the start step included. At frame
             // 40 x is about 56, still under the limit, so each of the two has spawned 40, and
             // with the two themselves that makes 82. The runner takes in new trees while it is in
             // the middle of a step.
             if (n->getPositionX() > 60 || n->getUserInt() > 40) return;
             n->setUserInt(n->getUserInt() + 1);
             Node* spawned = Node::create();
             n->getParent()->addChild(spawned);
             spawned->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(1, 1)), FadeOut::create(0.1f)));
         },
         2 + 2 * 40},
    };
    for (const Reaction& r : reactions) {
        SCOPED_TRACE(r.name);
        // A parent for this reaction alone, so that the spawned nodes can be counted and then
        // removed together.
        Node* holder = Node::create();
        scene()->addChild(holder);
        ReactingNode* nodes[2] = {ReactingNode::create(), ReactingNode::create()};
        for (int i = 0; i < 2; ++i) {
            // The first node gets its trees as records, the second as objects. The switch is back
            // on before the frames are stepped.
            runner().setRecordsEnabled(i == 0);
            nodes[i]->onMove = r.onMove;
            holder->addChild(nodes[i]);
            nodes[i]->runAction(tagged(Spawn::create(
                Sequence::create(MoveBy::create(1, Vec2(100, 0)), MoveBy::create(1, Vec2(0, 50))),
                Blink::create(2, 7))));
            nodes[i]->runAction(FadeTo::create(1.5f, 40));
        }
        runner().setRecordsEnabled(true);
        for (int frame = 1; frame <= 160; ++frame) {
            stepFrames(1, 1.0f / 70);
            SCOPED_TRACE(::testing::Message() << "frame " << frame);
            EXPECT_EQ(nodes[0]->getPosition(), nodes[1]->getPosition());
            EXPECT_EQ(nodes[0]->getRotation(), nodes[1]->getRotation());
            EXPECT_EQ(nodes[0]->getOpacity(), nodes[1]->getOpacity());
            EXPECT_EQ(nodes[0]->isVisible(), nodes[1]->isVisible());
            EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), nodes[1]->getNumberOfRunningActions());
            if (frame == 40) {
                EXPECT_EQ(holder->getChildrenCount(), r.childrenAtFrame40);
                // A count of 2 marks the reactions that stop tag 7. The spawning one leaves that
                // tree running, so it is not asked.
                if (r.childrenAtFrame40 == 2) {
                    EXPECT_EQ(nodes[0]->getActionByTag(7), nullptr);
                }
            }
            if (::testing::Test::HasFailure()) return;
        }
        holder->removeFromParent();
        stepFrames(1);
    }
}

using NamedTrees = std::vector<std::pair<const char*, std::function<Action*()>>>;

// The trees whose common step the pass takes inline: a leaf, a sequence of
// leaves, a repeat-forever of either.
NamedTrees commonTrees() {
    // Each tree takes x beyond 30, where the reactions act, within 90 frames: the leaf after 0.3
    // s, the sequence in its second move, the repeats in their second turn. Keep this when
    // changing distances or durations.
    return {
        {"a leaf", [] { return MoveBy::create(1, Vec2(100, 0)); }},
        {"a sequence of leaves",
         [] { return Sequence::create(MoveBy::create(0.2f, Vec2(20, 0)), MoveBy::create(1, Vec2(80, 5))); }},
        {"a repeat-forever of a leaf",
         [] { return RepeatForever::create(MoveBy::create(0.3f, Vec2(30, 0))); }},
        {"a repeat-forever of a sequence",
         [] {
             return RepeatForever::create(
                 Sequence::create(MoveBy::create(0.25f, Vec2(25, 0)), FadeTo::create(0.25f, 40)));
         }},
    };
}

// The common trees when a setter stops or removes them in that step.
TEST_F(RecordPathTest, ASetterReactingInTheStepOfACommonTreeActsAlikeOnBothPaths) {
    const NamedTrees trees = commonTrees();
    const std::vector<std::pair<const char*, std::function<void(ReactingNode*)>>> reactions = {
        {"stops its own actions",
         [](ReactingNode* n) {
             if (n->getPositionX() > 30) n->stopAllActions();
         }},
        {"stops by tag, then runs a tree",
         [](ReactingNode* n) {
             if (n->getPositionX() <= 30 || n->getActionByTag(7) == nullptr) return;
             n->stopActionByTag(7);
             n->runAction(RotateBy::create(0.5f, 45));
         }},
        {"removes its node",
         [](ReactingNode* n) {
             // The parent lets the node go in the middle of the step that is moving it.
             if (n->getPositionX() > 30) n->removeFromParent();
         }},
    };
    for (const auto& [treeName, tree] : trees) {
        for (const auto& [reactionName, reaction] : reactions) {
            SCOPED_TRACE(std::string(treeName) + ", " + reactionName);
            Node* holder = Node::create();
            scene()->addChild(holder);
            ReactingNode* nodes[2] = {ReactingNode::create(), ReactingNode::create()};
            for (int i = 0; i < 2; ++i) {
                runner().setRecordsEnabled(i == 0);
                nodes[i]->onMove = reaction;
                holder->addChild(nodes[i]);
                nodes[i]->runAction(tagged(tree()));
            }
            runner().setRecordsEnabled(true);
            RefPtr<ReactingNode> kept[2] = {nodes[0], nodes[1]};  // read after a removal
            // Both nodes hang under the same holder, so the parent pointers are equal until one
            // node is removed and equal again, as null, once both are.
            auto state = [](const ReactingNode* n) {
                return std::make_tuple(n->getPositionX(), n->getPositionY(), n->getRotation(),
                                       n->getOpacity(), n->getNumberOfRunningActions(), n->getParent());
            };
            for (int frame = 1; frame <= 90; ++frame) {
                stepFrames(1, 1.0f / 70);
                ASSERT_EQ(state(nodes[0]), state(nodes[1])) << "frame " << frame;
            }
            // Without this check the two nodes would also agree if the threshold had never been
            // reached and no reaction had run.
            EXPECT_GT(nodes[0]->getPositionX(), 30);  // the reaction happened
            holder->removeFromParent();
            stepFrames(1);
            EXPECT_EQ(runner().liveRecordCount(), 0u);
        }
    }
}

TEST_F(RecordPathTest, ASetterRemovingItsOwnNodeEndsTheStepSafelyOnBothPaths) {
    // The parent holds the node's last reference: a removed node lives until the
    // frame ends, so the rest of the step is safe.
    for (bool records : {true, false}) {
        SCOPED_TRACE(records ? "records" : "objects");
        runner().setRecordsEnabled(records);
        ReactingNode* node = ReactingNode::create();
        scene()->addChild(node);
        node->onMove = [](ReactingNode* n) {
            if (n->getPositionX() > 30) n->removeFromParent();
        };
        // The move is the first part, so when it removes the node the blink of the same tree and
        // the whole second tree are still to be stepped.
        node->runAction(Spawn::create(MoveBy::create(1, Vec2(100, 0)), Blink::create(1, 3)));
        node->runAction(ScaleBy::create(1, 2));
        runner().setRecordsEnabled(true);
        // About 0.84 s, less than the 1 s these trees last. Records gone by now were freed by the
        // removal and not by the trees ending.
        stepFrames(60, 1.0f / 70);
        EXPECT_EQ(scene()->getChildrenCount(), 1u);  // the fixture's node alone
        EXPECT_EQ(runner().liveRecordCount(), 0u);
    }
}

// A node that only the game holds, in one reference that its position setter
// lets go once the node has moved far enough: the rest of that step must not
// reach freed memory.
class ReleasingNode : public Node {
public:
    static ReleasingNode* create(bool* destroyed) {
        ReleasingNode* node = createObject<ReleasingNode>();
        if (node) node->destroyed_ = destroyed;
        return node;
    }
    ~ReleasingNode() override { *destroyed_ = true; }
    void setPosition(const Vec2& position) override {
        Node::setPosition(position);
        // The pointer is cleared before the reset, and the reset comes last, because it may
        // destroy this node: no member may be touched after it.
        if (getPositionX() > 30 && owner_ != nullptr) std::exchange(owner_, nullptr)->reset();
    }
    void heldBy(RefPtr<ReleasingNode>* owner) { owner_ = owner; }

private:
    RefPtr<ReleasingNode>* owner_ = nullptr;
    bool* destroyed_ = nullptr;
};

TEST_F(RecordPathTest, ASetterReleasingTheLastReferenceOfItsNodeEndsTheStepSafelyOnBothPaths) {
    // The common trees, and one stepped outside the inline step.
    NamedTrees trees = commonTrees();
    trees.emplace_back("a spawn",
                       [] { return Spawn::create(MoveBy::create(1, Vec2(100, 0)), ScaleTo::create(1, 2)); });
    for (const auto& [name, tree] : trees) {
        for (bool records : {true, false}) {
            SCOPED_TRACE(std::string(name) + (records ? ", records" : ", objects"));
            // Declared before `held`, so it is still there when the node's destructor writes to
            // it.
            bool destroyed = false;
            RefPtr<ReleasingNode> held(ReleasingNode::create(&destroyed));
            stepFrames(1);  // the creator's reference is drained: `held` is the last one
            // Set only now, when letting go of `held` is sure to destroy the node.
            held->heldBy(&held);
            runner().setRecordsEnabled(records);
            // The node is in no scene, so no parent holds a reference to it. The tree goes
            // straight to the runner for the same reason.
            runner().addAction(tree(), held.get(), false);
            runner().setRecordsEnabled(true);
            EXPECT_EQ(runner().liveRecordCount() > 0, records);
            // The loop ends with the node. The move passes 30 after about 0.3 s, so 90 frames
            // leave ample room, and a node that is never freed fails the check below.
            for (int frame = 0; frame < 90 && !destroyed; ++frame)
                stepFrames(1, 1.0f / 70);
            EXPECT_TRUE(destroyed);
            // Emptied by the setter through the owner pointer, not by the test.
            EXPECT_EQ(held.get(), nullptr);
            EXPECT_EQ(runner().liveRecordCount(), 0u);
        }
    }
}

// A subclass of an engine kind may change what it does: it runs as an object.
class LoudMove : public MoveBy {
public:
    static LoudMove* create() { return createObject<LoudMove>(1.0f, Vec2(10, 0)); }
    // Counts the calls that reach the override. Stepping the tree as a plain MoveBy record would
    // move the node but leave the count at 0.
    void update(float t) override {
        MoveBy::update(t);
        ++updates;
    }
    int updates = 0;
};

TEST_F(RecordPathTest, ASubclassOfAnEngineKindRunsAsAnObject) {
    RefPtr<LoudMove> move(LoudMove::create());
    start(Sequence::create(DelayTime::create(0), move.get()));
    // One subclass keeps the whole tree off the records, the sequence and the delay round it
    // included.
    EXPECT_EQ(director().getActionManager().liveRecordCount(), 0u);
    stepFrames(2, kQuarter);
    // The zero delay lets the move begin in the start frame, which gives one update at 0, and the
    // two quarters give one each.
    EXPECT_EQ(move->updates, 3);
}

}  // namespace
}  // namespace stage::testing
