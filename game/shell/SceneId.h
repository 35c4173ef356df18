#pragma once
#include <cstdint>

// The scenes GameLogic can switch to.
enum SCENE_ID : int32_t {
    SCENE_MENU = 0,
    SCENE_GAME = 1,
    SCENE_CHAPTER = 2,
    SCENE_EDITOR = 3,
};
