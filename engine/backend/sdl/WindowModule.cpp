/*
 * Fills one table of function pointers so that a single C-named entry point reaches the SDL
 * backend.
 */
#include "engine/backend/sdl/WindowModule.h"

#include "engine/backend/sdl/EngineTestScene.h"
#include "engine/backend/sdl/SdlPlatform.h"

extern "C" const engine::WindowModule* cloudstep_window_module() {
    // Values go in by position, so their order must follow WindowModule's fields; static keeps the
    // returned pointer valid.
    static const engine::WindowModule table = {engine::WindowModule::kVersion, engine::createSdlPlatform,
                                               engine::createEngineTestScene, engine::showErrorWindow};
    return &table;
}
