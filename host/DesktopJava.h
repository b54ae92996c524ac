#pragma once
// The desktop's Java side: the process's one in-process Java VM (started by the
// engine's bridge), running our own stand-ins for the phone's Java classes
// (java/), whose native methods lead back here and into the game. A tip shown
// through ZQJniHelper.showTips reaches the tip listener; the stand-in prize
// platform answers every gottaGift with the prize answer, through the game's
// native onResult callback.

#include <functional>
#include <mutex>
#include <string>

#include "stage/base/LazySingleton.h"

namespace host {

class DesktopJava {
public:
    // Gets each text that reaches ZQJniHelper.showTips, on the thread that showed
    // it (the game thread), before the Java call returns.
    using TipListener = std::function<void(const std::string& text)>;

    static DesktopJava& get();
    // Forgets the tip listener. The VM and its stand-ins stay.
    static void reset();

    // The folder of the stand-in classes the build compiled from java/; "" when
    // the build had no JDK.
    static std::string defaultClassPath();

    // Starts the VM (or reuses the one this process already has) and binds the
    // stand-ins' native methods. False, logged, when there is no VM.
    bool start(const std::string& classPath = defaultClassPath());
    bool isStarted() const { return started_; }

    void setTipListener(TipListener listener);
    // What the stand-in prize platform answers from now on (default 1). False
    // when there is no VM.
    bool setPrizeAnswer(int answer);

    // Called by the stand-in's native method.
    void tipShown(const std::string& text);

private:
    friend class stage::LazySingleton<DesktopJava>;
    DesktopJava() = default;
    bool bindNatives();

    bool started_ = false;
    std::mutex listenerMutex_;
    TipListener tipListener_;
};

}  // namespace host
