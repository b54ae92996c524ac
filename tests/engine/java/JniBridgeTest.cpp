#include "stage/java/JniBridge.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaTestSupport.h"
#include "support/FreshServices.h"
#include "support/LogCapture.h"

namespace stage {
namespace {

using namespace std::string_literals;

constexpr const char* kHelper = "com/zq/common/ZQJniHelper";
constexpr const char* kPrize = "com/vantu/prizeplatform/VantuPrizeInterface";

// Runs in a process where nothing has started a VM (each test runs in its own
// process under ctest); in a run of the whole program an earlier test may have.
using JniBridgeWithoutVMTest = testing::FreshServices;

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
    EXPECT_FALSE(calls[0].number.has_value());
    EXPECT_EQ(calls[1].methodName, "gottaGift");
    EXPECT_EQ(calls[1].number, 1);
}

TEST_F(JniBridgeFakeTest, aSignatureThatDoesNotFitTheArgumentsIsRefusedBeforeAnyCall) {
    int calls = 0;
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

#if defined(RUNNER_HAVE_JNI)

class JniBridgeTest : public testing::JavaTest {
public:
    void SetUp() override {
        JavaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        env = bridge().getEnv();
        ASSERT_NE(env, nullptr);
    }

    JNIEnv* env = nullptr;
};

TEST_F(JniBridgeTest, findsTheStandInsStaticMethodsByTheirSignatures) {
    struct Method {
        const char* className;
        const char* name;
        const char* signature;
    };
    const Method methods[] = {
        {kHelper, "showTips", "(Ljava/lang/String;)V"},  {kHelper, "download", "(Ljava/lang/String;)V"},
        {kHelper, "getDay", "()Ljava/lang/String;"},     {kHelper, "checkNet", "()Z"},
        {kPrize, "gottaGift", "(Ljava/lang/String;I)V"},
    };
    for (const Method& m : methods) {
        JniMethodInfo info;
        ASSERT_TRUE(bridge().getStaticMethodInfo(info, m.className, m.name, m.signature)) << m.name;
        EXPECT_EQ(info.env, env);
        env->DeleteLocalRef(info.classID);
    }
}

TEST_F(JniBridgeTest, aMissIsReportedAndLeavesNoPendingException) {
    struct Miss {
        const char* className;
        const char* name;
        const char* signature;
        const char* logged;
    };
    const Miss misses[] = {
        {"com/zq/common/NoSuchHelper", "showTips", "(Ljava/lang/String;)V", "com/zq/common/NoSuchHelper"},
        {kHelper, "showTip", "(Ljava/lang/String;)V", "showTip"},
        {kHelper, "showTips", "(I)V", "(I)V"},  // right name, wrong signature
    };
    for (const Miss& m : misses) {
        testing::LogCapture log;
        JniMethodInfo info;
        EXPECT_FALSE(bridge().getStaticMethodInfo(info, m.className, m.name, m.signature)) << m.logged;
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_FALSE(env->ExceptionCheck()) << m.logged;
        EXPECT_TRUE(log.anyContains(m.logged)) << m.logged;
    }
    testing::LogCapture log;
    EXPECT_FALSE(bridge().callStaticVoidMethod("com/zq/common/NoSuchHelper", "showTips",
                                               JniBridge::kStringSignature, "x"));
    EXPECT_EQ(log.problems().size(), 1u);
    // The VM is still usable afterwards.
    JniMethodInfo info;
    EXPECT_TRUE(bridge().getStaticMethodInfo(info, kHelper, "showTips", "(Ljava/lang/String;)V"));
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniBridgeTest, aJavaExceptionInTheCallIsClearedAndReportedAsFailure) {
    testing::LogCapture log;
    EXPECT_FALSE(bridge().callStaticVoidMethod("java/lang/System", "loadLibrary", JniBridge::kStringSignature,
                                               "runner-no-such-library"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.anyContains("UnsatisfiedLinkError"));
}

TEST_F(JniBridgeTest, javaStringsHoldTheWholeText) {
    struct Case {
        const char* name;
        std::string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {"ascii", "tip", u"tip"},
        {"embedded NUL", "a\0b"s, u"a\0b"s},
        {"U+1F600", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"CJK and accents", "\xE4\xB8\xAD \xC3\xA9", u"\u4E2D \u00E9"},
        {"malformed byte", "\xFF", u"\uFFFD"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        jstring text = JniBridge::newStringUTF(env, c.text);
        ASSERT_NE(text, nullptr) << c.name;
        const jsize length = env->GetStringLength(text);
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        EXPECT_EQ(units, c.expected) << c.name;
        if (std::string(c.name) != "malformed byte") {
            EXPECT_EQ(JniBridge::toUtf8(env, text), c.text) << c.name;
        }
        env->DeleteLocalRef(text);
    }
}

TEST_F(JniBridgeTest, aThreadTheVMDoesNotKnowGetsItsOwnEnvironment) {
    std::mutex mutex;
    std::vector<std::string> tips;
    DesktopJava::get().setTipListener([&](const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        tips.push_back(text);
    });
    JNIEnv* workerEnv = nullptr;
    bool called = false;
    std::thread worker([&] {
        workerEnv = bridge().getEnv();
        called =
            bridge().callStaticVoidMethod(kHelper, "showTips", JniBridge::kStringSignature, "from a worker");
    });
    worker.join();
    EXPECT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, env);
    EXPECT_TRUE(called);
    EXPECT_EQ(tips, std::vector<std::string>{"from a worker"});
}

#endif  // RUNNER_HAVE_JNI

}  // namespace
}  // namespace stage
