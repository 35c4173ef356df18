#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/actions/Animation.h"
#include "engine/store/UserDefault.h"
#include "game/data/GameData.h"
#include "game/data/InGameData.h"
#include "game/level/GameMapHandler.h"
#include "game/shell/GameTeardown.h"
#include "tests/support/TempDir.h"

// A one-piece map drawn as text, top row first: '#' is a static block (type 1),
// anything else is empty. It becomes the first piece of map `mapIndex`, read
// through the map streamer as in a run. Extra files (armatures) can be written
// into the same asset folder before anything reads them.
class FixtureWorld {
public:
    explicit FixtureWorld(const std::vector<std::string>& rows, int mapIndex = 0, int gridCountY = 30) {
        engine::UserDefault::resetInstance();
        engine::UserDefault::getInstance()->setFilePath(assets.file("UserDefault.xml"));
        // Animations are cached by name for the process: each test builds its
        // own from the frames it loads, on fresh player data.
        releaseGameSingletons();

        size_t width = 0;
        for (const std::string& r : rows) width = std::max(width, r.size());
        std::string nodes;
        const int height = static_cast<int>(rows.size());
        for (int i = 0; i < height; ++i) {
            for (size_t x = 0; x < rows[static_cast<size_t>(i)].size(); ++x) {
                if (rows[static_cast<size_t>(i)][x] != '#') continue;
                if (!nodes.empty()) nodes += ",";
                nodes += "{\"c\":1,\"d\":" + std::to_string(x) + ",\"e\":" + std::to_string(height - 1 - i) + "}";
            }
        }
        assets.write("maps/map_" + std::to_string(mapIndex) + "_0_0.qzmap",
                     "{\"grid_count_x\":" + std::to_string(width) + ",\"grid_count_y\":" +
                         std::to_string(std::max(gridCountY, height)) + ",\"layers\":[{\"nodes\":[" + nodes + "]}]}");
        oldRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        GameData::getInstance()->setMapIndex(mapIndex);
    }
    ~FixtureWorld() {
        releaseGameSingletons();
        engine::UserDefault::resetInstance();
        engine::FileUtils::getInstance()->setAssetRoot(oldRoot);
    }
    FixtureWorld(const FixtureWorld&) = delete;
    FixtureWorld& operator=(const FixtureWorld&) = delete;

    // Reads the piece; call after writing any extra assets.
    GameMapHandler* start() {
        GameMapHandler* map = GameMapHandler::getInstance();
        map->resetMap();
        return map;
    }

    TempDir assets;

private:
    std::string oldRoot;
};
