#pragma once
// An ordered list that owns a reference to each element. Removing an element
// releases it, so a new owner must retain it first (a pooled node moved from a
// free list to the scene graph is added to its parent before it leaves the list).

#include <algorithm>
#include <cstddef>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {

template <class T>
class RefList : public Ref {
public:
    static RefList* create() { return createObject<RefList>(); }

    RefList() = default;
    ~RefList() override { removeAll(); }
    bool init() { return true; }

    // Null entries are allowed; readers that walk the list stop at them.
    void append(T* object) {
        if (object) object->retain();
        items_.push_back(object);
    }
    void insert(std::size_t index, T* object) {
        if (object) object->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
    }
    // Removes the first occurrence; false when absent.
    bool remove(T* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return false;
        items_.erase(it);
        if (object) object->release();
        return true;
    }
    void removeAt(std::size_t index) {
        if (index >= items_.size()) return;
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        if (object) object->release();
    }
    // Removes every element for which `collected` is true (after a scan that marked them).
    template <class Pred>
    void removeIf(Pred collected) {
        std::vector<T*> gone;
        auto keep = std::stable_partition(items_.begin(), items_.end(), [&](T* o) { return !collected(o); });
        gone.assign(keep, items_.end());
        items_.erase(keep, items_.end());
        for (T* o : gone)
            if (o) o->release();
    }
    void removeAll() {
        std::vector<T*> gone;
        gone.swap(items_);
        for (T* o : gone)
            if (o) o->release();
    }

    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    // -1 when absent.
    long indexOf(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    T* at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T* first() const { return items_.empty() ? nullptr : items_.front(); }
    T* last() const { return items_.empty() ? nullptr : items_.back(); }
    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    // Iteration over the live list: do not add or remove while iterating; take a
    // `snapshot` when the loop body may change the list.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::vector<RefPtr<T>> snapshot() const { return std::vector<RefPtr<T>>(items_.begin(), items_.end()); }

private:
    std::vector<T*> items_;
};

}  // namespace stage
