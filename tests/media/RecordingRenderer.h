/*
 * Stands in for a drawing backend and keeps, for the current frame, one entry per draw call for
 * tests to inspect.
 */
#pragma once
#include <vector>

#include "engine/resources/Renderer.h"
#include "engine/resources/Texture2D.h"

// Keeps every quad drawn, as a drawing backend would receive it.
class RecordingRenderer : public engine::Renderer {
public:
    struct Draw {
        engine::Texture2D* texture;
        engine::BlendFunc blend;
        std::vector<engine::Quad> quads;
    };
    // Each frame starts empty, so `draws` describes the latest frame only.
    void beginFrame() override { draws.clear(); }
    void endFrame() override {}
    bool isDrawing() const override { return true; }
    void drawQuads(engine::Texture2D* texture, engine::ShaderProgram*, const engine::BlendFunc& blend,
                   const engine::Quad* quads, size_t count) override {
        // The quads are copied, so they stay readable after the call; the texture is kept as a
        // bare pointer.
        draws.push_back({texture, blend, std::vector<engine::Quad>(quads, quads + count)});
    }
    std::vector<Draw> draws;
};
