#include "stage/base/Ref.h"

#include <algorithm>

#include "stage/base/Log.h"

namespace stage {

Ref::~Ref() = default;

void Ref::releaseLast() {
    if (references_ == 0) {
        STAGE_LOG_ERROR("Ref", "release of an object that has no reference left");
        return;
    }
    references_ = 0;
    delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: objects released during static destruction still find it.
    static auto* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Destructors may autorelease again; those objects wait for the next drain.
    std::vector<Ref*> releasing;
    releasing.swap(objects_);
    for (Ref* object : releasing)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace stage
