#pragma once
// The base of every fixture: each test starts and ends with every process-wide
// service as a fresh process has it, through the one reset of the service list.
// A new service joins its side's list and every fixture resets it with no change here.

#include <gtest/gtest.h>

#include "stage/services/EngineServices.h"

namespace stage::testing {

class FreshServices : public ::testing::Test {
protected:
    void SetUp() override { resetServices(); }
    void TearDown() override { resetServices(); }

    // The engine's services; the game's fixtures reset the game's with them.
    virtual void resetServices() { EngineServices::reset(); }

    // A new start of the process inside one test: the fixture's teardown, then
    // its whole set-up again.
    void freshStart() {
        TearDown();
        SetUp();
    }
};

}  // namespace stage::testing
