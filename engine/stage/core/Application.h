#pragma once
// The application base: its constructor registers the one application object
// that the native entry (or the desktop host) drives through the lifecycle.

namespace stage {

enum class Platform { Android, Desktop };
enum class Language { English, Chinese, Other };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered application, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(double seconds);
    virtual Language getCurrentLanguage() { return Language::English; }
    virtual Platform getTargetPlatform();
    virtual void applicationScreenSizeChanged(int /*width*/, int /*height*/) {}
};

}  // namespace stage
