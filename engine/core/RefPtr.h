#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

// Holds one reference to a Ref-derived object for as long as it lives.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    RefPtr& operator=(std::nullptr_t) { reset(nullptr); return *this; }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }

    // Takes over the reference the caller holds, such as the one a fresh object
    // starts with: no retain, and the RefPtr releases it in the end.
    [[nodiscard]] static RefPtr adopt(T* p) {
        RefPtr held;
        held.p_ = p;
        return held;
    }
    // Gives the reference up to the caller without releasing it.
    [[nodiscard]] T* detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// The ways to make a reference-counted object, all on adopt(): nobody calls
// release() on a fresh object by hand. A class whose constructor is private
// writes RefPtr<T>::adopt(new T()) in its own factory.

// A new T whose only reference the RefPtr holds.
template <typename T, typename... Args>
[[nodiscard]] RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// Construct, initialise and hand to the pool; a failed init gives nullptr.
template <typename T, typename F>
[[nodiscard]] T* makeAutoreleasedWith(F initialise) {
    RefPtr<T> object = makeRef<T>();
    // A failed object goes at once, as it came: whatever init retained it for
    // must not keep it alive.
    if (!initialise(object.get())) {
        delete object.detach();
        return nullptr;
    }
    T* raw = object.detach();
    raw->autorelease();
    return raw;
}

// The same with the object's own init(args...).
template <typename T, typename... Args>
[[nodiscard]] T* makeAutoreleased(Args&&... args) {
    return makeAutoreleasedWith<T>([&](T* object) { return object->init(std::forward<Args>(args)...); });
}

}  // namespace engine
