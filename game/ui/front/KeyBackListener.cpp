/*
 * Finds the topmost dialog of the running scene that listens for Back and hands it the key, or
 * runs the caller's action.
 */
#include "game/ui/front/KeyBackListener.h"

#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"

KeyBackListener* findKeyBackListener() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Sorting first makes the backward walk meet the topmost child first, even just after one was
    // added.
    scene->sortAllChildren();
    const auto& kids = scene->getChildren().raw();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if ((*it)->getTag() != kKeyBackTag) continue;
        // A tagged child of another type is passed over and the search goes on below it.
        if (auto* listener = dynamic_cast<KeyBackListener*>(*it)) return listener;
    }
    return nullptr;
}

bool routeKeyBack(const std::function<void()>& screenAction) {
    if (KeyBackListener* listener = findKeyBackListener()) {
        // The dialog may remove itself; keep it alive through its handler.
        engine::RefPtr<engine::Node> keep(dynamic_cast<engine::Node*>(listener));
        listener->onKeyBackHandler();
        return true;
    }
    if (screenAction) screenAction();
    return false;
}
