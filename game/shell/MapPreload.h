#pragma once
#include <string>
#include <vector>

// What a run will need later, loaded while its map starts: the armature of
// every boss its pieces may bring (a boss otherwise reads its own when it
// arrives, inside a frame of play), the effects' particle files, and every
// texture then held, decoded and sent to the GPU before the first frame.
class MapPreload {
public:
    MapPreload() = default;
    ~MapPreload();
    MapPreload(const MapPreload&) = delete;
    MapPreload& operator=(const MapPreload&) = delete;

    // For the map the map handler was reset to (its level files, or a custom run's).
    void load();
    // Armature files held for the run, by path.
    const std::vector<std::string>& armatureFiles() const { return armatureFiles_; }

    // Boss ids of the pieces of a map, every variant, in file order, each once.
    static std::vector<int> bossIdsOfMap();

private:
    std::vector<std::string> armatureFiles_;
};
