#pragma once
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"

// The first child of the running scene that is a T, or null.
template <typename T>
T* onStage() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    for (engine::Node* child : running->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}
