/*
 * Exercises calls from C++ into Java classes in an embedded VM, and the answers that come back.
 * The first fixture installs a tip listener and a result handler that record what they receive: a
 * tip arrives during the call, while a prize answer waits in GameThreadQueue until drain(). The
 * second fixture works on the bridge itself, covering lookups, misses, Java exceptions, string
 * conversion and threads. The tests delete JNI local references by hand, because native code that
 * does not return to Java has no frame that would release them.
 */
#include "DesktopJava.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JavaTestSupport.h"
#include "support/LogCapture.h"

#if defined(RUNNER_HAVE_JNI)

namespace stage {
namespace {

using host::DesktopJava;
using namespace std::string_literals;

constexpr const char* kHelper = "com/zq/common/ZQJniHelper";
constexpr const char* kPrize = "com/vantu/prizeplatform/VantuPrizeInterface";

class DesktopJavaTest : public testing::JavaTest {
public:
    void SetUp() override {
        JavaTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it must
        // be checked here before the VM is used.
        if (IsSkipped() || HasFatalFailure()) return;
        DesktopJava::get().setTipListener([this](const std::string& text) { tips.push_back(text); });
        JavaResultChannel::setHandler([this](int result) {
            results.push_back(result);
            // The thread is recorded with the result, so tests can prove where the handler ran and
            // not just that it ran.
            resultThreads.push_back(std::this_thread::get_id());
        });
    }

    bool showTips(const std::string& text) {
        return bridge().callStaticVoidMethod(kHelper, "showTips", "(Ljava/lang/String;)V", text);
    }
    bool gottaGift(const std::string& title, int kind) {
        // JNI finds a method by name and signature together, so the signature has to follow the
        // Java parameters: the title is the String, kind is the I, and V means no return value.
        return bridge().callStaticVoidMethod(kPrize, "gottaGift", "(Ljava/lang/String;I)V", title, kind);
    }
    // A static no-argument method of the prize stand-in, read through JNI.
    std::string prizeText(const char* name) {
        JniMethodInfo info;
        // The placeholder cannot be mistaken for a title used by these tests, so a failed lookup
        // shows up in the comparison. prizeNumber() uses -999 in the same way.
        if (!bridge().getStaticMethodInfo(info, kPrize, name, "()Ljava/lang/String;")) return "<missing>";
        auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
        std::string value = JniBridge::toUtf8(info.env, text);
        info.env->DeleteLocalRef(text);
        // A successful lookup hands its class reference to the caller, which has to release it.
        info.env->DeleteLocalRef(info.classID);
        return value;
    }
    int prizeNumber(const char* name) {
        JniMethodInfo info;
        if (!bridge().getStaticMethodInfo(info, kPrize, name, "()I")) return -999;
        const jint value = info.env->CallStaticIntMethod(info.classID, info.methodID);
        info.env->DeleteLocalRef(info.classID);
        return value;
    }

    std::vector<std::string> tips;
    std::vector<int> results;
    std::vector<std::thread::id> resultThreads;
};

TEST_F(DesktopJavaTest, showTipsReachesTheTipListenerInCallOrder) {
    // No drain is needed here: the listener has run by the time showTips() returns.
    EXPECT_TRUE(showTips("Not enough stones"));
    EXPECT_TRUE(showTips("Task finished"));
    EXPECT_EQ(tips, (std::vector<std::string>{"Not enough stones", "Task finished"}));
}

TEST_F(DesktopJavaTest, textsSurviveTheTripThroughJava) {
    // The first literal is split because a hex escape takes every hex digit that follows, and the
    // "c" of "cran" would be read as part of \x89. The s suffix keeps the text after the embedded
    // NUL, which a plain C string would cut off.
    const std::string texts[] = {
        "\xC3\x89"
        "cran \xE2\x80\x94 \xE4\xB8\xAD\xE6\x96\x87",   // accents, dash, CJK
        "smile \xF0\x9F\x98\x80 and \xF0\x9D\x84\x9E",  // characters above U+FFFF
        "before\0after"s,
        "",
    };
    for (const std::string& text : texts) {
        tips.clear();
        EXPECT_TRUE(showTips(text));
        EXPECT_EQ(tips, std::vector<std::string>{text});
    }
    tips.clear();
    // The byte FF cannot occur in UTF-8. It arrives as U+FFFD, whose UTF-8 form is EF BF BD, so
    // this text cannot go through the loop above, which expects it back unchanged.
    EXPECT_TRUE(showTips("bad \xFF byte"));
    EXPECT_EQ(tips, std::vector<std::string>{"bad \xEF\xBF\xBD byte"});
}

TEST_F(DesktopJavaTest, tipsWithoutAListenerGoNowhere) {
    DesktopJava::get().setTipListener(nullptr);
    // The call still reports success, as its result does not depend on anyone listening.
    EXPECT_TRUE(showTips("nobody listens"));
}

TEST_F(DesktopJavaTest, thePrizeAnswerReachesTheGameThreadAtTheNextDrainNotBefore) {
    ASSERT_TRUE(gottaGift("Gift pack \xE4\xB8\xAD", 0));
    // Title and kind are readable on the Java side before the drain, so an empty results vector
    // means that the answer is waiting, not that the call failed to arrive.
    EXPECT_EQ(prizeText("lastTitle"), "Gift pack \xE4\xB8\xAD");
    EXPECT_EQ(prizeNumber("lastKind"), 0);
    EXPECT_TRUE(results.empty()) << "the answer must wait for the game thread";

    GameThreadQueue::get().drain();
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(resultThreads, std::vector<std::thread::id>{std::this_thread::get_id()});

    // A second drain must not deliver the same answer again.
    GameThreadQueue::get().drain();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DesktopJavaTest, thePrizeAnswerIsConfigurable) {
    for (int answer : {0, 7, -3}) {
        results.clear();
        // The answer is set before the gift call that will use it. Zero and a negative number must
        // come through unchanged.
        ASSERT_TRUE(DesktopJava::get().setPrizeAnswer(answer));
        ASSERT_TRUE(gottaGift("t", 1));
        EXPECT_EQ(prizeNumber("lastKind"), 1);
        GameThreadQueue::get().drain();
        EXPECT_EQ(results, std::vector<int>{answer});
    }
}

TEST_F(DesktopJavaTest, anAnswerFromAnotherThreadWaitsForTheGameThread) {
    bool called = false;
    std::thread platform([&] {
        // A JNIEnv is valid on one thread only, so this thread asks the bridge for its own and
        // does not borrow the one of the test thread.
        JNIEnv* env = bridge().getEnv();
        if (env == nullptr) return;
        jclass type = env->FindClass(kPrize);
        if (type == nullptr) return;
        jmethodID onResult = env->GetStaticMethodID(type, "onResult", "(I)V");
        if (onResult != nullptr) {
            env->CallStaticVoidMethod(type, onResult, static_cast<jint>(5));
            // Has to be read before ExceptionClear(), which would wipe the evidence. If a step
            // before this fails, called stays false and the assertion after the join reports it.
            called = !env->ExceptionCheck();
        }
        env->ExceptionClear();
        env->DeleteLocalRef(type);
    });
    // After the join the Java call has finished, so the empty results below prove that it was
    // queued. The join also makes it correct to read called without a lock.
    platform.join();
    ASSERT_TRUE(called);
    EXPECT_TRUE(results.empty());

    GameThreadQueue::get().drain();
    EXPECT_EQ(results, std::vector<int>{5});
    EXPECT_EQ(resultThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(DesktopJavaTest, anAnswerWithNobodyToTakeItIsDropped) {
    JavaResultChannel::setHandler(nullptr);
    ASSERT_TRUE(gottaGift("t", 0));
    // The drain must take the answer off the queue even with no handler set, so that it cannot
    // reach one installed later.
    GameThreadQueue::get().drain();
    EXPECT_TRUE(GameThreadQueue::get().empty());
    EXPECT_TRUE(results.empty());
}

TEST_F(DesktopJavaTest, theOtherHelperMethodsAnswerSafely) {
    JniMethodInfo info;
    ASSERT_TRUE(bridge().getStaticMethodInfo(info, kHelper, "getDay", "()Ljava/lang/String;"));
    auto day = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    EXPECT_EQ(JniBridge::toUtf8(info.env, day).size(), 8u);  // yyyyMMdd
    info.env->DeleteLocalRef(day);
    info.env->DeleteLocalRef(info.classID);

    ASSERT_TRUE(bridge().getStaticMethodInfo(info, kHelper, "checkNet", "()Z"));
    EXPECT_EQ(info.env->CallStaticBooleanMethod(info.classID, info.methodID), JNI_FALSE);
    info.env->DeleteLocalRef(info.classID);

    EXPECT_TRUE(
        bridge().callStaticVoidMethod(kHelper, "download", JniBridge::kStringSignature, "http://example"));
}

TEST_F(DesktopJavaTest, startingAgainReusesTheOneVM) {
    JavaVM* vm = bridge().getJavaVM();
    EXPECT_TRUE(DesktopJava::get().start());
    // The other path has no effect because a VM is already running. Both calls report success and
    // the JavaVM pointer stays the same.
    EXPECT_TRUE(bridge().startEmbeddedVM("/elsewhere"));
    EXPECT_EQ(bridge().getJavaVM(), vm);
}

// The engine's bridge against the desktop's VM and its stand-in classes.
class JniBridgeTest : public testing::JavaTest {
public:
    void SetUp() override {
        JavaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Belongs to the test thread. A test that starts another thread must get a separate
        // environment there.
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
        // The lookup returns the environment of the calling thread, which is why env can release
        // the reference below.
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
    // One row for each part that can be wrong: the class, the method name and the signature. The
    // last column is the text that the log must mention.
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
        // JNI raises a Java exception when a class or method is not found. Left pending, it would
        // make most later JNI calls invalid, so the bridge has to clear it.
        EXPECT_FALSE(env->ExceptionCheck()) << m.logged;
        EXPECT_TRUE(log.anyContains(m.logged)) << m.logged;
    }
    testing::LogCapture log;
    EXPECT_FALSE(bridge().callStaticVoidMethod("com/zq/common/NoSuchHelper", "showTips",
                                               JniBridge::kStringSignature, "x"));
    // This capture starts just before the call, so the count shows that one miss is logged once.
    EXPECT_EQ(log.problems().size(), 1u);
    // The VM is still usable afterwards.
    JniMethodInfo info;
    EXPECT_TRUE(bridge().getStaticMethodInfo(info, kHelper, "showTips", "(Ljava/lang/String;)V"));
    env->DeleteLocalRef(info.classID);
}

TEST_F(JniBridgeTest, aJavaExceptionInTheCallIsClearedAndReportedAsFailure) {
    testing::LogCapture log;
    // The method exists, so the lookup succeeds and the exception comes from the Java code itself,
    // a different path from the misses above.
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
    // The expected text is in UTF-16 units. U+1F600 lies above U+FFFF and takes two of them, D83D
    // and DE00, so length is 2 for that row.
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
        // GetStringRegion copies exactly the requested units and adds no terminator, so the buffer
        // is sized from the string's own length. That is also how an embedded NUL is kept.
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        EXPECT_EQ(units, c.expected) << c.name;
        // FF was replaced by U+FFFD on the way in, so it comes back as three other bytes and
        // cannot equal the input.
        if (std::string(c.name) != "malformed byte") {
            EXPECT_EQ(JniBridge::toUtf8(env, text), c.text) << c.name;
        }
        env->DeleteLocalRef(text);
    }
}

TEST_F(JniBridgeTest, aThreadTheVMDoesNotKnowGetsItsOwnEnvironment) {
    std::mutex mutex;
    std::vector<std::string> tips;
    // Replaces the fixture's kind of listener with one that locks, because it runs on the worker
    // thread that makes the call.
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
    // Once the worker has ended, its results can be read here without the mutex.
    worker.join();
    EXPECT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, env);
    EXPECT_TRUE(called);
    EXPECT_EQ(tips, std::vector<std::string>{"from a worker"});
}

}  // namespace
}  // namespace stage

#endif  // RUNNER_HAVE_JNI
