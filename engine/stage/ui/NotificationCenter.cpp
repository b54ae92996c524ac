/*
 * Keeps a flat list of observers and calls the matching ones directly on the poster's stack. Each
 * post works from its own list of shared pointers, while the removal calls and reset go through
 * removeIf, which flags an entry before dropping it. That flag is how a running post learns of a
 * removal.
 */
#include "stage/ui/NotificationCenter.h"

#include <algorithm>

#include "stage/base/LazySingleton.h"
#include "stage/base/Log.h"

namespace stage {

NotificationCenter& NotificationCenter::get() {
    return LazySingleton<NotificationCenter>::get();
}

void NotificationCenter::reset() {
    get().removeIf([](const Observer&) { return true; });
}

void NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name) {
    if (!handler) {
        STAGE_LOG_WARN("notification", "observer of \"%s\" without a handler ignored", name.c_str());
        return;
    }
    // The first handler stays: a second one for the same target and name is dropped, even if it
    // differs.
    if (hasObserver(target, name)) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->handler = std::move(handler);
    observer->name = name;
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    removeIf([&](const Observer& o) { return o.target == target; });
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Handlers may add or remove observers, which would invalidate iterators into observers_. The
    // shared pointers also keep a handler alive while it removes itself.
    std::vector<std::shared_ptr<Observer>> due;
    for (const auto& observer : observers_) {
        if (observer->name == name) due.push_back(observer);
    }
    if (due.empty()) return;
    RefPtr<Ref> keepObject(object);
    for (const auto& observer : due) {
        // Removed by an earlier handler of this post.
        if (observer->removed) continue;
        // Taken only after the removed check, since the target of a removed observer may already
        // be destroyed.
        RefPtr<Ref> keepTarget(observer->target);
        observer->handler(object);
    }
}

void NotificationCenter::removeIf(const std::function<bool(const Observer&)>& matches) {
    // Marked as well as erased: a post under way holds its own list of observers.
    for (const auto& observer : observers_) {
        if (matches(*observer)) observer->removed = true;
    }
    std::erase_if(observers_, [](const auto& o) { return o->removed; });
}

}  // namespace stage
