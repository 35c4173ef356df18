#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

// One record of the enemy skill table: how long an enemy waits before each use
// of its skill (interval) and how long a use lasts (duration), in whole seconds.
class SkillData : public engine::Ref {
public:
    static SkillData* create();  // autoreleased
    bool init() { return true; }

    void setId(int id) { id_ = id; }
    int getId() const { return id_; }
    void setInterval(int interval) { interval_ = interval; }
    int getInterval() const { return interval_; }
    void setDuring(int during) { during_ = during; }
    int getDuring() const { return during_; }

private:
    int32_t id_ = 0;
    int32_t interval_ = 0;
    int32_t during_ = 0;
};
