/*
 * Counts references and live objects, and keeps the pool of postponed releases. autorelease() only
 * queues the object; clear() later calls release() once per queued entry, and the release that
 * reaches zero deletes the object.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<long> g_live{0};
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a dead object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

long Ref::liveCount() { return g_live.load(); }

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// Duplicates are kept: an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    if (clearing_) return;
    clearing_ = true;
    // Releasing may destroy objects whose destructors autorelease others:
    // keep draining until the pool stays empty.
    while (!objects_.empty()) {
        // Swapping the list out first lets destructors add to objects_ without invalidating the
        // loop over the batch.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
