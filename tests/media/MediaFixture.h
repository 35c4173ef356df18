/*
 * Gives media tests a clean stage: SetUp swaps the asset root and starts an empty scene on a reset
 * Director, and TearDown puts the old root back.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/loop/Director.h"
#include "tests/support/TempDir.h"

// A temporary asset root, a running scene and captured log lines.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = engine::FileUtils::getInstance();
        oldRoot = fu->getAssetRoot();
        fu->setAssetRoot(assets.path());
        engine::Director::getInstance()->reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);  // the scene is on stage
        // Installed last, so `logs` starts without lines from the setup. The sink captures `this`,
        // so TearDown has to remove it before the fixture dies.
        engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::Director::getInstance()->reset();
        fu->setAssetRoot(oldRoot);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Counts lines, not occurrences: a line that names `part` twice adds 1.
    int logsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }

    engine::FileUtils* fu = nullptr;
    TempDir assets;
    std::string oldRoot;
    engine::Scene* scene = nullptr;
    std::vector<std::string> logs;
};
