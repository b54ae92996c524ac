// The application object: one registered instance and its defaults.

#include "stage/core/Application.h"

#include <gtest/gtest.h>

#include "support/HeadlessEngine.h"

namespace stage::testing {
namespace {

// Follows an application object from construction, which registers it as the process-wide
// instance, to destruction, which clears that again, and checks that a frame interval set on it
// reaches the director.
class ApplicationTest : public HeadlessEngine {};

class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(ApplicationTest, TheApplicationRegistersItselfAndForwardsTheFrameInterval) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
        app.setAnimationInterval(1.0 / 70);
        EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 70);
        EXPECT_EQ(app.getTargetPlatform(), Platform::Desktop);
    }
    // The block has destroyed the application, so a registration left behind would be a dangling
    // pointer.
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace stage::testing
