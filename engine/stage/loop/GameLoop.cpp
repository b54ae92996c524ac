#include "stage/loop/GameLoop.h"

#include "stage/audio/AudioEngine.h"
#include "stage/core/Director.h"
#include "stage/skeletal/ArmatureDataManager.h"

namespace stage {

void GameLoop::step(float seconds, LoaderHandOff handOff) {
    // The completions the worker has posted are run by the director's step, at the
    // start of the frame, with the other work queued for the game thread.
    if (handOff == LoaderHandOff::WaitForWorker) ArmatureDataManager::get().waitForLoader();
    Director& director = Director::get();
    director.step(seconds);
    if (director.isAnimating()) AudioEngine::get().update(seconds);
}

}  // namespace stage
