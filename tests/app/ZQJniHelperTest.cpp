// Tips handed to the Java helper class through the engine's bridge.

#include "app/ZQJniHelper.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Singleton.h"
#include "stage/java/JniBridge.h"
#include "support/GameFixtures.h"

namespace {

using stage::JavaCall;
using stage::JniBridge;

// Every bridge call lands in calls_ before showTipsInAndroid returns, so the tests can check it at
// once without stepping a frame.
class ZQJniHelperTest : public apptest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        // The fake reads javaHasTheMethod_ on each call, not once here, so a test may switch it
        // after SetUp. The call is recorded before the answer goes back, which keeps refused calls
        // countable too.
        JniBridge::get().setFakeJava([this](const JavaCall& call) {
            calls_.push_back(call);
            return javaHasTheMethod_;
        });
    }

    static ZQJniHelper* helper() { return Singleton<ZQJniHelper>::getInstance(); }

    std::vector<JavaCall> calls_;
    bool javaHasTheMethod_ = true;
};

TEST_F(ZQJniHelperTest, ATipCallsTheStaticShowTipsOfTheHelperClass) {
    helper()->showTipsInAndroid("任务完成 1/3");
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].className, "com/zq/common/ZQJniHelper");
    EXPECT_EQ(calls_[0].methodName, "showTips");
    EXPECT_EQ(calls_[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls_[0].text, "任务完成 1/3");
    EXPECT_FALSE(calls_[0].number.has_value());
}

TEST_F(ZQJniHelperTest, ANullTextCallsNothing) {
    helper()->showTipsInAndroid(nullptr);
    // The unqualified function is a second way in, and null has to stop there as well before
    // reaching the bridge.
    showTips(nullptr);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ZQJniHelperTest, TwoTipsInOneFrameBothArriveInCallOrder) {
    helper()->showTipsInAndroid("first");
    helper()->showTipsInAndroid("second");
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].text, "first");
    EXPECT_EQ(calls_[1].text, "second");
}

TEST_F(ZQJniHelperTest, AMissingJavaMethodDropsTheTipQuietly) {
    javaHasTheMethod_ = false;
    helper()->showTipsInAndroid("lost");
    helper()->showTipsInAndroid("lost again");
    // A count of 2 shows that the first failure is not remembered: the second tip reaches the
    // bridge again.
    EXPECT_EQ(calls_.size(), 2u) << "each tip is still tried";
}

}  // namespace
