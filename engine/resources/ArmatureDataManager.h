#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Armature data as our ".ExportJson" files hold it (docs/asset-formats.md).
// Every pose value is the bone's own, in its parent bone's space; a keyframe
// field left out takes the bone's rest value.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, clockwise as for nodes
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    int display = 0;     // index into the bone's displays; -1 hides the bone
};

struct BoneData {
    std::string name;
    int parent = -1;     // index of the parent bone, always before this one
    int z = 0;           // draw order among all bones of the armature
    Vec2 pivot{0.5f, 0.5f};  // anchor of the display picture
    std::vector<std::string> displays;  // sprite-frame names or image files
    BonePose rest;
};

struct BoneKeyframe {
    int frame = 0;
    BonePose pose;
    bool tween = true;   // interpolate towards the next keyframe, or hold
    std::string event;   // fired when the movement passes this frame
};

struct MovementData {
    std::string name;
    int duration = 0;    // frames
    float frameRate = 60;
    bool loop = false;
    int blendFrames = 0; // cross-fade from the previous pose, in this movement's frames
    // Keyframes per bone index, sorted by frame; bones without any keep their rest pose.
    std::vector<std::vector<BoneKeyframe>> boneFrames;
    float seconds() const { return frameRate > 0 ? duration / frameRate : 0; }
};

class ArmatureData : public Ref {
public:
    std::string name;
    Rect boundingBox;    // in armature space (origin at the skeleton's origin)
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;
    std::string folder;  // of the file it came from, ends with '/' unless empty

    int boneIndex(const std::string& bone) const;
    const MovementData* movement(const std::string& movementName) const;
};

// The registry of armature files. A file registered twice needs removing twice
// (so two owners of the same file do not pull it from under each other);
// removing it drops its armatures and the sprite sheets and images it loaded.
// Armatures already built keep their data.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Parses the file and loads the sheets and images it names. false when the
    // file is missing or malformed (each complaint logged once); nothing is
    // registered then.
    bool addArmatureFileInfo(const std::string& path);
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileLoaded(const std::string& path) const;

    ArmatureData* getArmatureData(const std::string& name) const;
    size_t getArmatureCount() const { return armatures_.size(); }

    // Parses the text of an armature file. folder is prepended to the file's
    // image names. false with a reason for anything malformed.
    static bool parse(const std::string& json, const std::string& folder, std::vector<RefPtr<ArmatureData>>& armatures,
                      std::vector<std::string>& images, std::string& error);

private:
    ArmatureDataManager() = default;
    struct FileEntry {
        int count = 0;
        std::vector<std::string> armatures;
        std::vector<std::string> images;
    };
    std::map<std::string, FileEntry> files_;            // by full path
    std::map<std::string, RefPtr<ArmatureData>> armatures_;
    std::map<std::string, std::string> ownerOf_;        // armature name -> full path
    std::map<std::string, int> imageUsers_;             // image name -> files using it
    std::set<std::string> reported_;                    // complaints already logged, by file
};

}  // namespace engine
