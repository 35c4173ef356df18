#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count. A new Ref starts at 1; create() helpers
// autorelease it so the pool drops that first reference at the end of the frame
// unless somebody retained it.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Live Ref objects in the process; tests use it to find leaks and double frees.
    static long liveCount();

private:
    unsigned refCount_ = 1;
};

// Objects released once at the next clear(); the Director clears it every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

}  // namespace engine
