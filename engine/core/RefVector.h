/*
 * Stores raw pointers in a std::vector and pairs each filled slot with one retain(), so an object
 * listed twice is held twice. Removal takes the pointer out before calling release(), because a
 * release may run a destructor that reaches this same container. Copies retain again, while moves
 * and swaps hand the counts over unchanged. The accessors add no reference, so a caller that keeps
 * a pointer past its removal must retain it.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A vector that holds one reference to each element.
template <typename T>
class RefVector {
public:
    using iterator = typename std::vector<T*>::iterator;
    using const_iterator = typename std::vector<T*>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& o) : items_(o.items_) { retainAll(); }
    RefVector(RefVector&& o) noexcept : items_(std::move(o.items_)) { o.items_.clear(); }
    ~RefVector() { clear(); }
    RefVector& operator=(const RefVector& o) {
        if (this != &o) {
            // The copy retains the new elements before its destructor releases the old ones, so an
            // object present in both lists survives.
            RefVector copy(o);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& o) noexcept {
        if (this != &o) {
            // The vector's own move assignment would drop the old pointers without releasing them.
            clear();
            items_ = std::move(o.items_);
            o.items_.clear();
        }
        return *this;
    }
    void swap(RefVector& o) noexcept { items_.swap(o.items_); }

    void pushBack(T* object) {
        if (!object) return;
        object->retain();
        items_.push_back(object);
    }
    void insert(size_t index, T* object) {
        if (!object) return;
        object->retain();
        // An index past the end appends: index 9 in a list of 3 inserts at 3.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* object) {
        auto it = std::find(items_.begin(), items_.end(), object);
        if (it == items_.end()) return false;
        items_.erase(it);
        object->release();
        return true;
    }
    void erase(size_t index) {
        if (index >= items_.size()) return;
        T* object = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    void clear() {
        // The container is already empty when destructors run, and whatever they push into it
        // stays.
        std::vector<T*> old;
        old.swap(items_);
        for (T* object : old) object->release();
    }
    bool contains(const T* object) const {
        return std::find(items_.begin(), items_.end(), object) != items_.end();
    }
    long indexOf(const T* object) const {
        auto it = std::find(items_.begin(), items_.end(), object);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }

    // Throws std::out_of_range past the end, while operator[] does not check.
    T* at(size_t index) const { return items_.at(index); }
    T* operator[](size_t index) const { return items_[index]; }
    T* front() const { return items_.empty() ? nullptr : items_.front(); }
    T* back() const { return items_.empty() ? nullptr : items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(size_t n) { items_.reserve(n); }

    // These iterators expose the slots: reordering keeps the counts right, but overwriting a slot
    // bypasses retain() and release().
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const std::vector<T*>& raw() const { return items_; }

private:
    void retainAll() { for (T* object : items_) object->retain(); }
    std::vector<T*> items_;
};

}  // namespace engine
