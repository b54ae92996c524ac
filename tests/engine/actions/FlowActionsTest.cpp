/*
 * Drives sequences, spawns, repeats, delays and instants on a headless node and checks what runs
 * in which frame. Instants report into the fixture: marks append a name to the trace, stamps
 * append the clock that stepTimed advances, so order and time can be compared after stepping. The
 * frame that starts an action advances it by 0, and the frame counts in the tests allow for it.
 * Further cases cover time carried over between turns, turns without length and float sums that
 * fall just short of a frame.
 */
#include "stage/actions/FlowActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"

namespace stage::testing {
namespace {

class FlowActionsTest : public ActionTest {
protected:
    // An instant that appends `name` to the trace.
    CallFunc* mark(const std::string& name) {
        // The name is captured by value because the callback runs frames later, when the caller's
        // string may be gone.
        return CallFunc::create([this, name] { trace.push_back(name); });
    }
    // An instant that appends the game time at which it ran.
    CallFunc* stamp() {
        return CallFunc::create([this] { times.push_back(clock); });
    }
    // Steps `frames` frames of `dt`, keeping `clock` at the time of the frame
    // being stepped (the start frame is at 0).
    void stepTimed(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            // The frame is stepped before the clock moves on, so a stamp in the start frame reads
            // 0. The other order would shift every recorded time by one dt.
            stepFrames(1, dt);
            clock += dt;
        }
    }

    std::vector<std::string> trace;
    std::vector<float> times;
    float clock = 0;
};

TEST_F(FlowActionsTest, ALeadingInstantFiresAtTheFirstPassNotAtRunAction) {
    node()->runAction(Sequence::create(mark("a"), DelayTime::create(1), mark("b")));
    EXPECT_TRUE(trace.empty());
    stepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(FlowActionsTest, InstantsDueInOneStepFireInOrder) {
    start(Sequence::create(DelayTime::create(0.1f), mark("a"), mark("b"), DelayTime::create(0.1f), mark("c"),
                           DelayTime::create(1), mark("d")));
    // Half a second passes both 0.1 s delays, so a, b and c come due in this one step. d is due at
    // 1.2 s and needs the two further frames, which reach 1.5 s.
    stepFrames(1, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    stepFrames(2, 0.5f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(FlowActionsTest, StepsPassedInOneFrameEachEndInTheirFinalStateInOrder) {
    std::vector<Vec2> seen;
    auto record = [&] { return CallFuncN::create([&seen](Node* n) { seen.push_back(n->getPosition()); }); };
    start(Sequence::create(MoveTo::create(0.1f, Vec2(10, 0)), record(), MoveTo::create(0.1f, Vec2(10, 20)),
                           record(), MoveBy::create(1, Vec2(100, 0))));
    // This frame runs past both 0.1 s moves. Each has to be brought to its end before the instant
    // behind it reads the position; the 0.3 s left over goes into the last move.
    stepFrames(1, 0.5f);
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(10, 0), Vec2(10, 20)}));
    EXPECT_NEAR(node()->getPositionX(), 10 + 30, 1e-3);  // 0.3 s into the move by
}

TEST_F(FlowActionsTest, AZeroDurationSequenceRunsEverythingAtItsFirstStep) {
    std::vector<std::string> seen;
    // Starting from 0 means that the callback can see 255 only if the zero-length fade in has
    // already landed.
    node()->setOpacity(0);
    node()->runAction(Sequence::create(
        MoveTo::create(0, Vec2(7, 8)), FadeIn::create(0), CallFuncN::create([&seen](Node* n) {
            seen.push_back(n->getPosition() == Vec2(7, 8) ? "moved" : "not moved");
            seen.push_back(n->getOpacity() == 255 ? "opaque" : "not opaque");
        }),
        FadeOut::create(0), DelayTime::create(0)));
    stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"moved", "opaque"}));
    EXPECT_EQ(node()->getOpacity(), 0);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(FlowActionsTest, NullStepsAreSkippedWithALogLine) {
    // A null in the middle does not end the argument list: it drops out, as does the repeat of
    // nothing, and the marks round them still run in order.
    start(Sequence::create(mark("a"), nullptr, mark("b"), Repeat::create(nullptr, 3), mark("c")));
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(logged("null"));

    // Emptied so that the next check can be met only by the line the repeat-forever logs.
    clearLog();
    node()->runAction(RepeatForever::create(nullptr));
    stepFrames(1);
    EXPECT_TRUE(logged("null"));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(FlowActionsTest, ASequenceBuiltAtRunTimeRunsEachStepOnce) {
    // A flight: a climb, then a number of dips known only at run time, then a call.
    const int dips = 3;
    std::vector<FiniteTimeAction*> steps{MoveTo::create(0.5f, Vec2(100, 300))};
    for (int i = 0; i < dips; ++i) {
        steps.push_back(EaseSineOut::create(MoveBy::create(0.5f, Vec2(0, -80))));
        steps.push_back(EaseSineOut::create(MoveBy::create(0.5f, Vec2(0, 80))));
    }
    steps.push_back(mark("landed"));
    Sequence* flight = Sequence::create(steps);
    // The climb takes 0.5 s and each dip 0.5 s down and 0.5 s up, 3.5 s in all.
    EXPECT_FLOAT_EQ(flight->getDuration(), 0.5f + dips);
    start(flight);
    // That is 2 quarters for the climb and 4 for each dip, 14 in all. Thirteen leave the call
    // waiting and the fourteenth makes it. The dips cancel out, so the flight ends at the height
    // of the climb.
    stepFrames(2 + 4 * dips - 1, kQuarter);
    EXPECT_TRUE(trace.empty());
    stepFrames(1, kQuarter);
    EXPECT_EQ(trace, (std::vector<std::string>{"landed"}));
    EXPECT_EQ(node()->getPosition(), Vec2(100, 300));
}

TEST_F(FlowActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    node()->setOpacity(255);
    Spawn* spawn = Spawn::create(MoveBy::create(1, Vec2(100, 0)), FadeOut::create(0.5f), mark("at once"));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    start(spawn);
    EXPECT_EQ(trace, (std::vector<std::string>{"at once"}));
    stepFrames(1, kQuarter);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 25);
    // Halfway through the fade the value is 127.5, which rounds to 128.
    EXPECT_EQ(node()->getOpacity(), 128);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getOpacity(), 0);
    stepFrames(1, kQuarter);
    // At 0.75 s the fade and the mark are long over, but the spawn counts as running until the
    // move ends at 1 s.
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    stepFrames(1, kQuarter);
    EXPECT_EQ(node()->getPositionX(), 100);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(FlowActionsTest, RepeatTurnsStartWhereThePreviousEnded) {
    Repeat* repeat = Repeat::create(Sequence::create(stamp(), DelayTime::create(2)), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 6);
    node()->runAction(repeat);
    stepTimed(12, 0.5f);  // up to the frame at 5.5 s
    EXPECT_EQ(times, (std::vector<float>{0, 2, 4}));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    stepTimed(1, 0.5f);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    // The end at 6 s must not begin a fourth turn, which would have left another stamp.
    EXPECT_EQ(times.size(), 3u);
}

TEST_F(FlowActionsTest, RepeatRestartsTheSameInnerActionEachTurn) {
    const int before = RecorderAction::instances;
    RefPtr<RecorderAction> probe(RecorderAction::create(1));
    start(Repeat::create(probe.get(), 3));
    stepFrames(12, kQuarter);
    EXPECT_EQ(probe->starts, 3);
    EXPECT_EQ(probe->stops, 3);
    // One more than before is the probe itself; a clone made for a turn would raise the count.
    EXPECT_EQ(RecorderAction::instances, before + 1);
    // Each turn runs 0 → 1 on the same object; a turn starts in the step that
    // ended the one before.
    const float turn[] = {0, 0.25f, 0.5f, 0.75f, 1};
    // The start frame and 12 quarters are 13 steps. The steps at 1 s and 2 s each report twice, 1
    // for the turn that ends and 0 for the one that begins, which makes 15.
    ASSERT_EQ(probe->progress.size(), 15u);
    for (std::size_t i = 0; i < probe->progress.size(); ++i)
        EXPECT_NEAR(probe->progress[i], turn[i % 5], 1e-5) << i;
}

// Stands for an orbit: from a left end across to a right end in each turn.
class SweepAction : public ActionInterval {
public:
    static SweepAction* create(float duration) { return createObject<SweepAction>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override {
        // x depends on t alone, 50 at 0.75 and 100 at 1, so the start of a new turn shows as a
        // jump back to −100.
        if (target_) target_->setPosition(Vec2(-100 + 200 * t, 0));
    }
};

TEST_F(FlowActionsTest, RepeatForeverRestartsItsInnerActionWithoutCloning) {
    const int before = RecorderAction::instances;
    RefPtr<RecorderAction> probe(RecorderAction::create(1));
    SweepAction* sweep = SweepAction::create(1);
    node()->runAction(RepeatForever::create(probe.get()));
    node()->runAction(RepeatForever::create(sweep));
    stepFrames(4, kQuarter);  // the start frame, then 0.75 s
    EXPECT_EQ(node()->getPositionX(), 50);
    stepFrames(1, kQuarter);  // 1 s: the turn ends and the next begins at the left end
    EXPECT_EQ(node()->getPositionX(), -100);
    stepFrames(10, kQuarter);  // 3.5 s
    // Three whole turns have ended by 3.5 s and the fourth is halfway.
    EXPECT_EQ(probe->starts, 4);
    EXPECT_EQ(probe->stops, 3);
    EXPECT_EQ(RecorderAction::instances, before + 1);
    ASSERT_GE(probe->progress.size(), 6u);
    EXPECT_EQ(std::vector<float>(probe->progress.begin() + 3, probe->progress.begin() + 6),
              (std::vector<float>{0.75f, 1, 0}));
}

TEST_F(FlowActionsTest, RepeatForeverCarriesTimeLeftOverAtATurnsEnd) {
    start(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    // 0.75 s holds one whole turn (10) and half of the next (5). Dropping the remainder at the
    // turn's end would give 10 here, not 15.
    stepFrames(1, 0.75f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 15);
    stepFrames(1, 0.75f);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 30);
}

TEST_F(FlowActionsTest, RepeatForeverOfZeroDurationRunsOneTurnPerStep) {
    int calls = 0;
    node()->runAction(RepeatForever::create(CallFunc::create([&calls] { ++calls; })));
    // A turn without length uses up no time, so repeating until the frame's time is spent would
    // never finish. One turn per step gives 5 calls, the start frame's included.
    stepFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(FlowActionsTest, RepeatForeverOfAFadeCycleWithZeroDurationSteps) {
    // Shown at once, held, hidden at once, a pause: the fades must land each turn.
    node()->setOpacity(0);
    std::vector<std::uint8_t> seen;
    start(RepeatForever::create(Sequence::create(FadeIn::create(0), DelayTime::create(0.5f),
                                                 FadeOut::create(0), DelayTime::create(0.5f))));
    for (int i = 0; i < 8; ++i) {
        // Read before stepping, so the first value is what the start frame left at 0 s, and the
        // eight readings run from 0 to 1.75 s.
        seen.push_back(node()->getOpacity());
        stepFrames(1, kQuarter);
    }
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{255, 255, 0, 0, 255, 255, 0, 0}));
}

TEST_F(FlowActionsTest, ADelayEndsOnTheFirstGameFrameWhoseTimeReachesIt) {
    // The game's frame: 1/70 s at a time scale of 1.05, i.e. 0.015 game seconds.
    // Every third delay lands exactly on a frame, where float sums fall just short.
    director().getScheduler().setTimeScale(1.05f);
    for (int tenths = 1; tenths <= 30; ++tenths) {
        const float delay = static_cast<float>(tenths) / 10;
        SCOPED_TRACE(::testing::Message() << "delay " << delay);
        // delay / 0.015 is 20 · tenths / 3, and adding 2 before the integer division rounds it up:
        // 0.1 s gives 22 / 3 = 7 frames, 0.3 s gives 62 / 3 = 20.
        const int expected = (20 * tenths + 2) / 3;  // ceil(delay / 0.015)
        int frame = 0;
        int calledAt = -1;
        node()->runAction(
            Sequence::create(DelayTime::create(delay), CallFunc::create([&] { calledAt = frame; })));
        stepFrames(1, 1.0f / 70);  // the start frame, at 0
        // The bound lets a call that never comes fail the check with −1 instead of looping for
        // ever.
        while (calledAt < 0 && frame < expected + 5) {
            ++frame;
            stepFrames(1, 1.0f / 70);
        }
        // For 0.3 s, the sum of 20 frames may lie a hair under the delay and still has to count as
        // reached; a bare comparison would call at frame 21.
        EXPECT_EQ(calledAt, expected);
        node()->stopAllActions();
    }
}

}  // namespace
}  // namespace stage::testing
