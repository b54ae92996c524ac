/*
 * Static Java calls go through one bridge, which returns whether the call was made. Here it runs
 * either without a VM or with a fake Java side, a function that is given each call as a JavaCall
 * and whose answer becomes the call's result. Arguments are checked against the signature before
 * the fake is reached.
 */
#include "stage/java/JniBridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

constexpr const char* kHelper = "com/zq/common/ZQJniHelper";
constexpr const char* kPrize = "com/vantu/prizeplatform/VantuPrizeInterface";

// No test of this program starts a VM: the bridge against a real one is tested
// with the desktop host's Java side (tests/host).
using JniBridgeWithoutVMTest = testing::FreshServices;

// Both calls fail, though they name different classes, yet there is one log entry: the absent VM
// is reported once, not per call.
TEST_F(JniBridgeWithoutVMTest, callsDoNothingAndTheMissIsLoggedOnce) {
    if (JniBridge::get().hasJavaVM()) GTEST_SKIP() << "a Java VM already runs in this process";
    testing::LogCapture log;
    EXPECT_FALSE(
        JniBridge::get().callStaticVoidMethod(kHelper, "showTips", JniBridge::kStringSignature, "a"));
    EXPECT_FALSE(
        JniBridge::get().callStaticVoidMethod(kPrize, "gottaGift", JniBridge::kStringIntSignature, "t", 0));
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_EQ(log.problems()[0].tag, "jni");
}

using JniBridgeFakeTest = testing::FreshServices;

// Returning false from the fake stands for a method Java does not have, and the caller sees it as
// false. The call is still recorded, so the list holds two entries.
TEST_F(JniBridgeFakeTest, aFakeJavaSideSeesEveryCallAndDecidesWhatIsMissing) {
    std::vector<JavaCall> calls;
    JniBridge::get().setFakeJava([&calls](const JavaCall& call) {
        calls.push_back(call);
        return call.methodName != "gottaGift";  // the prize platform is "missing"
    });
    EXPECT_TRUE(
        JniBridge::get().callStaticVoidMethod(kHelper, "showTips", JniBridge::kStringSignature, "tip"));
    EXPECT_FALSE(
        JniBridge::get().callStaticVoidMethod(kPrize, "gottaGift", JniBridge::kStringIntSignature, "t", 1));

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].className, kHelper);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[0].text, "tip");
    // A call without an int leaves the number empty, which keeps it distinct from a call that
    // passes 0.
    EXPECT_FALSE(calls[0].number.has_value());
    EXPECT_EQ(calls[1].methodName, "gottaGift");
    EXPECT_EQ(calls[1].number, 1);
}

// The four refusals are an int signature for a string, a string signature for a string and an int,
// a null signature and a null class name. Each one is logged, unlike the absent VM.
TEST_F(JniBridgeFakeTest, aSignatureThatDoesNotFitTheArgumentsIsRefusedBeforeAnyCall) {
    int calls = 0;
    // The count is raised and true returned, so a call that slipped through would fail both its
    // own expectation and the final count.
    JniBridge::get().setFakeJava([&calls](const JavaCall&) { return ++calls > 0; });
    testing::LogCapture log;
    EXPECT_FALSE(JniBridge::get().callStaticVoidMethod(kHelper, "showTips", "(I)V", "x"));
    EXPECT_FALSE(
        JniBridge::get().callStaticVoidMethod(kPrize, "gottaGift", JniBridge::kStringSignature, "x", 1));
    EXPECT_FALSE(JniBridge::get().callStaticVoidMethod(kHelper, "showTips", nullptr, "x"));
    EXPECT_FALSE(
        JniBridge::get().callStaticVoidMethod(nullptr, "showTips", JniBridge::kStringSignature, "x"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.problems().size(), 4u);
}

}  // namespace
}  // namespace stage
