#pragma once
// Reference counting for every engine object: nodes, actions, touches and the
// game's own singletons. An object starts with one reference held by whoever
// created it; `autorelease` hands that reference to the pool that is drained at
// the end of every frame, so an object nobody retained by then is destroyed.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: the action pass retains a node around its steps, the scheduler a
    // target around every callback.
    void retain() { ++references_; }
    // Destroys the object when the last reference goes.
    void release() {
        if (references_ > 1) {
            --references_;
            return;
        }
        releaseLast();
    }
    // Gives the creator's reference to the current frame's pool.
    Ref* autorelease();
    unsigned referenceCount() const { return references_; }

protected:
    Ref() = default;

private:
    // The rare path of `release`: the last reference (or a release too many).
    void releaseLast();

    unsigned references_ = 1;
};

// The pool of objects whose creator's reference is released at the frame-end drain.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object);
    // Releases every pooled object once; objects pooled while draining are kept for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Two-phase creation: value-initialised allocation, an initialiser that may
// fail, then autorelease. Returns null when the initialiser fails (the object is
// deleted). Two forms:
//   createObject<Sprite>()                                      calls init()
//   createObject<Sprite>(&Sprite::initWithTexture, texture, r)  calls the named initialiser
// The second takes any member function of T (or of a base) returning bool; where
// the name is overloaded, a lambda picks the overload:
//   createObject<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(file, rect); })
template <class T, class Init, class... Args>
T* createObject(Init&& initialiser, Args&&... args) requires std::is_invocable_r_v<bool, Init, T&, Args...> {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!std::invoke(std::forward<Init>(initialiser), *object, std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T, class... Args>
T* createObject(Args&&... args) {
    return createObject<T>(
        [](T& object, Args&&... forwarded) { return object.init(std::forward<Args>(forwarded)...); },
        std::forward<Args>(args)...);
}

// Holds one reference for as long as it lives (for engine internals and tests;
// game code mostly relies on the scene graph and owning lists instead).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~RefPtr() {
        if (object_) object_->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

private:
    T* object_ = nullptr;
};

}  // namespace stage
