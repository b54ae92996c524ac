#pragma once
// The Java tests share the process's one Java VM, started with the stand-in
// classes on first use and kept to the end of the process; every other service
// is fresh for each test.

#include <gtest/gtest.h>

#include "DesktopJava.h"
#include "stage/base/GameThreadQueue.h"
#include "stage/java/JavaResultChannel.h"
#include "stage/java/JniBridge.h"
#include "support/FreshServices.h"

#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_TEST_UNDER_ASAN 1
#endif
#endif

namespace stage::testing {

class JavaTest : public FreshServices {
public:
    void SetUp() override {
#if !defined(RUNNER_HAVE_JNI)
        GTEST_SKIP() << "built without a JDK";
#endif
        FreshServices::SetUp();
        ASSERT_TRUE(host::DesktopJava::get().start()) << "the in-process Java VM did not start";
        ASSERT_TRUE(host::DesktopJava::get().setPrizeAnswer(1));
    }
    void TearDown() override {
        // The desktop's Java side is the host's own service, outside the engine's list.
        host::DesktopJava::reset();
        FreshServices::TearDown();
    }

    static JniBridge& bridge() {
        return JniBridge::get();
    }
};

}  // namespace stage::testing
