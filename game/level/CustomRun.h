#pragma once
#include <string>
#include <vector>

// A run on a player's pieces instead of a map of the game: the piece being
// edited, or the player's own levels played in order. The map streamer reads
// these files while the run is on; the map index gives the sheets, the sky and
// the rules (the water map swims). It outlives the play scene, so that the
// editor or the chapter map knows where the player comes back to. A run from
// the editor changes nothing of the player's (see GameData::beginSandbox).
class CustomRun {
public:
    enum class Origin { EDITOR, MY_LEVELS };

    static CustomRun* getInstance();

    // Starts a run of `files` (paths of level files, played in order) with
    // the rules of map `mapIndex`; the player data's map index follows it
    // until end() gives the old one back.
    void start(int mapIndex, std::vector<std::string> files, Origin origin);
    void end();

    bool isActive() const { return active_; }
    int getMapIndex() const { return mapIndex_; }
    Origin getOrigin() const { return origin_; }
    const std::vector<std::string>& getFiles() const { return files_; }
    int getPieceCount() const { return static_cast<int>(files_.size()); }

private:
    CustomRun() = default;

    bool active_ = false;
    bool sandboxed_ = false;  // an editor's run plays on a stand-in of the player's data
    int mapIndex_ = 0;
    int savedMapIndex_ = 0;
    Origin origin_ = Origin::EDITOR;
    std::vector<std::string> files_;
};
