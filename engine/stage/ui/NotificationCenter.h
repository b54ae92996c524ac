#pragma once
// Named notifications posted synchronously to the observers registered for the
// name (the prize platform's answer reaches the gift screen this way). Game
// thread only.
//
// A post reaches the observers present when it starts, in the order they were
// added; one removed during the post is not called after its removal, one added
// during the post waits for the next. Targets are not retained between posts:
// an observer removes itself (typically in its leave handler) before it dies.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& get();
    // Forgets every observer (tests, engine restart); a post under way stops.
    static void reset();

    // One registration per (target, name): adding it again is a no-op, so a
    // screen that registers on every enter is still called once.
    void addObserver(Ref* target, Handler handler, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    bool hasObserver(const Ref* target, const std::string& name) const;
    std::size_t observerCount() const { return observers_.size(); }

    // The object and each target are retained while their handler runs, so a
    // handler may remove its own observer, its node or the object's last owner.
    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        Ref* target = nullptr;
        Handler handler;
        std::string name;
        bool removed = false;
    };

    void removeIf(const std::function<bool(const Observer&)>& matches);

    std::vector<std::shared_ptr<Observer>> observers_;
};

// Binds a member handler such as `void Screen::onPrizeResult(Ref* text)`.
template <class T>
NotificationCenter::Handler notificationHandler(T* target, void (T::*handler)(Ref*)) {
    return [target, handler](Ref* object) { (target->*handler)(object); };
}

}  // namespace stage
