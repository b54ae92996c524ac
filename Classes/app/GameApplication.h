#pragma once
// The one application object: the native entry creates it, and the engine drives
// it through launch finished, enter background and enter foreground. Launching
// configures the view and the frame loop, seeds the random generator and opens
// the splash; the other two stop and restart the frame loop and the sound.

#include "GameEntry.h"
#include "stage/core/Application.h"

class GameApplication : private stage::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

private:
    // Reached only through the engine's application pointer.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The native entry's factory hands the object to the engine as its application.
    friend stage::Application* ::createGameApplication();
};
