/*
 * Keeps one process-wide pointer to the application object, set by the constructor and cleared by
 * the destructor, and passes the animation interval on to the director.
 */
#include "stage/core/Application.h"

#include "stage/base/Log.h"
#include "stage/core/Director.h"

namespace stage {
namespace {

Application* registered = nullptr;

}  // namespace

Application::Application() {
    if (registered != nullptr) STAGE_LOG_WARN("Application", "a second application replaces the first");
    registered = this;
}

Application::~Application() {
    // Destroying a replaced application must leave the newer one's registration in place.
    if (registered == this) registered = nullptr;
}

Application* Application::getInstance() {
    return registered;
}

void Application::setAnimationInterval(double seconds) {
    Director::get().setAnimationInterval(seconds);
}

Platform Application::getTargetPlatform() {
#ifdef __ANDROID__
    return Platform::Android;
#else
    return Platform::Desktop;
#endif
}

}  // namespace stage
