#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/ui/front/BaseBgLayer.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
}

// The wait for a map's files where they come after the first download (the
// browser): a map starts only once they are all here. While they come, a
// progress line; when they cannot be had, a plain message with Retry and
// Back. Nothing of the player's (lives, gold) is touched before the map runs.
class MapLoadLayer : public BaseBgLayer {
public:
    // Not a map: the files every screen past the menu shares (play, the
    // chapter map, the store, help). A map's files include them.
    static constexpr int kShared = -1;

    // Runs go at once when map's files are here, else once they have come,
    // from a panel over the running scene; back when the player gives up.
    static void whenReady(int map, std::function<void()> go, std::function<void()> back);
    // Asks for map's files in the background (a chapter map shows it next).
    static void prefetch(int map);
    static bool isReady(int map);
    // "none", "loading" or "failed": what the panel on the stage shows.
    static const char* shownState();

    static MapLoadLayer* create(int map, std::function<void()> go, std::function<void()> back);
    bool initFor(int map, std::function<void()> go, std::function<void()> back);
    ~MapLoadLayer() override;
    void onKeyBackHandler() override { onBack(); }
    void onRetry();
    void onBack();

private:
    void poll();
    std::vector<std::string> probes_;
    const char* loadingKey_ = "map_loading";
    const char* failedKey_ = "map_load_failed";
    std::function<void()> go_, back_;
    engine::Label* line_ = nullptr;
    engine::LayerColor* bar_ = nullptr;
    engine::Node* barFrame_ = nullptr;
    engine::Menu* buttons_ = nullptr;
    bool failed_ = false;
    bool done_ = false;
};
