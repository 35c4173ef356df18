/*
 * Keeps the current, previous and start places of one touch: start() sets all three alike, and
 * setTouchInfo() then shifts current into previous, so getDelta() spans the latest update only.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger (or the mouse). Locations are in points, origin at the lower left.
class Touch : public Ref {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void setTouchInfo(int id, const Vec2& location) {
        id_ = id;
        // Must come before location_ is overwritten, or getDelta() would be zero.
        previous_ = location_;
        location_ = location;
    }
    void start(int id, const Vec2& location) {
        id_ = id;
        location_ = previous_ = start_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
