/*
 * Feeds short text scripts to the parser and checks both outcomes: events in time order, or no
 * result and an error naming the line.
 */
#include <gtest/gtest.h>

#include "TouchScript.h"

namespace {

using host::TouchKind;

TEST(TouchScript, TapBecomesDownThenDeferredUp) {
    std::string error;
    auto events =
        host::parseTouchScript("# skip the story\n1.5 tap 700 440\n\n0.5 down 10 20 3  # hold\n", error);
    ASSERT_TRUE(events) << error;
    // The tap comes first in the script, but the down at 0.5 s sorts ahead of it, so the tap's
    // pair takes indexes 1 and 2.
    ASSERT_EQ(events->size(), 3u);
    EXPECT_DOUBLE_EQ((*events)[0].atSeconds, 0.5);
    EXPECT_EQ((*events)[0].finger, 3);
    EXPECT_EQ((*events)[1].kind, TouchKind::Down);
    EXPECT_FALSE((*events)[1].deferredOneFrame);
    EXPECT_EQ((*events)[2].kind, TouchKind::Up);
    EXPECT_TRUE((*events)[2].deferredOneFrame);
    EXPECT_FLOAT_EQ((*events)[2].x, 700);
    EXPECT_FLOAT_EQ((*events)[2].y, 440);
}

TEST(TouchScript, ReportsTheLineOfAMistake) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 tap 1 2\nsoon tap 1 2\n", "line 2"}, {"1 swipe 1 2\n", "line 1"}, {"1 tap 1\n", "line 1"},
        {"1 tap 1 2 3 4\n", "line 1"},           {"-1 tap 1 2\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(host::parseTouchScript(text, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
