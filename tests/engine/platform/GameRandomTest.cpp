/*
 * Checks that the game's random numbers equal those of the C library's lrand48 for the same seed,
 * and that tests can queue chosen results ahead of them. Raw draws and unit draws share one
 * sequence and one script queue. The comparisons hold only while both generators are seeded alike
 * and drawn from in step.
 */
#include "stage/platform/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

class GameRandomTest : public testing::FreshServices {
protected:
    static GameRandom& random() { return GameRandom::get(); }
};

TEST_F(GameRandomTest, MatchesTheCLibrarySequenceForEverySeed) {
    // The seeds include zero, negatives, both ends of the signed 32-bit range and one value that
    // needs more than 32 bits.
    const long seeds[] = {0, 1, 42, -1, 1388534400, 0x7FFFFFFF, -2147483647L - 1, 0x123456789L};
    for (long seed : seeds) {
        srand48(seed);
        random().seed(seed);
        for (int i = 0; i < 2000; ++i) {
            const long expected = lrand48();
            const long got = random().next();
            ASSERT_EQ(got, expected) << "seed " << seed << ", draw " << i;
        }
    }
}

TEST_F(GameRandomTest, UnitDrawsAreTheOutputOver2To31) {
    random().seed(1388534400);
    srand48(1388534400);
    for (int i = 0; i < 100; ++i) {
        const double r = random().nextUnit();
        // Exact equality is fair here: a 31-bit integer fits a double, and dividing by a power of
        // two loses nothing.
        EXPECT_EQ(r, static_cast<double>(lrand48()) / 2147483648.0);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
}

TEST_F(GameRandomTest, TheLargestOutputStaysBelowOne) {
    random().pushScripted(GameRandom::kOutputRange - 1);
    const double r = random().nextUnit();
    EXPECT_LT(r, 1.0);
    EXPECT_EQ(r, 2147483647.0 / 2147483648.0);
}

TEST_F(GameRandomTest, ScriptedDrawsComeFirstAndLeaveTheSequenceUntouched) {
    random().seed(7);
    // A second generator with the same seed shows where the sequence should stand; a scripted draw
    // that also advanced the real one would put the two out of step.
    GameRandom reference;
    reference.seed(7);

    random().pushScripted(5);
    random().pushScriptedUnit(0.3);
    random().pushScriptedUnit(0.5);
    EXPECT_EQ(random().scriptedLeft(), 3u);
    EXPECT_EQ(random().next(), 5);
    EXPECT_EQ(random().next(), 644245094) << "a scripted unit is also a raw output: floor(0.3 * 2^31)";
    EXPECT_EQ(random().nextUnit(), 0.5);
    EXPECT_EQ(random().scriptedLeft(), 0u);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(random().next(), reference.next()) << i;

    random().pushScripted(9);
    random().clearScript();
    EXPECT_EQ(random().next(), reference.next());
}

TEST_F(GameRandomTest, ScriptedUnitsReturnExactlyWhatWasQueued) {
    // Going through the raw output would round: 644245094 / 2^31 is slightly less than 0.3. The
    // queued double itself has to come back.
    for (double r : {0.0, 0.1, 0.3, 0.999999}) {
        random().pushScriptedUnit(r);
        EXPECT_EQ(random().nextUnit(), r);
    }
}

TEST_F(GameRandomTest, OutOfRangeScriptsAreClampedWithALogLine) {
    testing::LogCapture log;
    random().pushScriptedUnit(1.0);
    random().pushScriptedUnit(-0.5);
    random().pushScripted(-3);
    random().pushScripted(GameRandom::kOutputRange);
    // The results come out in the order they were queued, each moved to the nearest allowed value,
    // and each bad entry accounts for one of the four log lines.
    EXPECT_LT(random().nextUnit(), 1.0);
    EXPECT_EQ(random().nextUnit(), 0.0);
    EXPECT_EQ(random().next(), 0);
    EXPECT_EQ(random().next(), GameRandom::kOutputRange - 1);
    EXPECT_EQ(log.problems().size(), 4u);
}

TEST_F(GameRandomTest, SeedingSetsTheStateTheCLibraryWay) {
    random().seed(0x12345678);
    // The state is the low 32 bits of the seed followed by the 16 bits 0x330E, so 0x12345678
    // becomes 0x12345678330E. In the second seed the leading 1 lies above bit 31 and drops out.
    EXPECT_EQ(random().state(), 0x12345678330EULL);
    random().seed(0x1ABCD0000L);  // only the low 32 bits count
    EXPECT_EQ(random().state(), 0xABCD0000330EULL);
}

}  // namespace
}  // namespace stage
