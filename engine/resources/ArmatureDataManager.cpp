/*
 * Turns the JSON text of armature files into bones and movements and keeps a counted registry of
 * the loaded files. For each armature, parse runs readBones before readMovement, which looks bones
 * up by index and takes their rest poses as defaults. addArmatureFileInfo parses into local lists,
 * and only when the whole file has passed does it count the images, load the new ones and record
 * the names. removeArmatureFileInfo undoes this once a file's count reaches zero. Names and images
 * are tracked apart from files, because several files may define one name or share one image.
 */
#include "engine/resources/ArmatureDataManager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// Inclusive limit; the error text in readMovement spells out the same number, so change both
// together.
constexpr float kMaxFrameRate = 1000;

// A missing key and a value of another type both give the fallback. The object must be checked
// with IsObject before this call, as the callers here do.
float num(const Json& o, const char* key, float fallback) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// The fraction is cut off, so 2.9 gives 2 and -2.9 gives -2.
int integer(const Json& o, const char* key, int fallback) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsNumber()) return fallback;
    // Out-of-range numbers in a damaged file clamp instead of overflowing the cast.
    return static_cast<int>(std::clamp(it->value.GetDouble(), -2147483648.0, 2147483647.0));
}

bool boolean(const Json& o, const char* key, bool fallback) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsBool() ? it->value.GetBool() : fallback;
}

// A missing key, another type and an empty string look alike to the caller, which is why required
// names are tested with empty().
std::string text(const Json& o, const char* key) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength()) : "";
}

// Fields left out come from base: a default BonePose for a bone, the bone's rest pose for a
// keyframe. With a rest x of 12, a keyframe that gives only y as 5 ends up at (12, 5). An opacity
// of 300 becomes 255, while display passes through unchecked against the bone's list.
BonePose readPose(const Json& o, const BonePose& base) {
    BonePose p;
    p.x = num(o, "x", base.x);
    p.y = num(o, "y", base.y);
    p.rotation = num(o, "rotation", base.rotation);
    p.scaleX = num(o, "scaleX", base.scaleX);
    p.scaleY = num(o, "scaleY", base.scaleY);
    p.opacity = clampf(num(o, "opacity", base.opacity), 0, 255);
    p.display = integer(o, "display", base.display);
    return p;
}

// Bones are appended one by one, so each lookup sees just those already read. That yields both the
// duplicate test and the rule that a parent has a lower index than its children. On false the
// bones read so far stay in the armature, which parse then drops.
bool readBones(const Json& list, ArmatureData& a, std::string& error) {
    if (!list.IsArray() || list.Empty()) {
        error = "armature " + a.name + " has no bones";
        return false;
    }
    for (const Json& b : list.GetArray()) {
        if (!b.IsObject()) {
            error = "a bone is not an object";
            return false;
        }
        BoneData bone;
        bone.name = text(b, "name");
        if (bone.name.empty() || a.boneIndex(bone.name) >= 0) {
            error = "bone without a name or named twice: \"" + bone.name + "\"";
            return false;
        }
        std::string parent = text(b, "parent");
        // Without a parent name the index stays -1, a root. A bone that names itself fails here
        // too, as it is not in the list yet.
        if (!parent.empty()) {
            bone.parent = a.boneIndex(parent);
            if (bone.parent < 0) {
                error = "bone " + bone.name + ": parent " + parent + " must come before it";
                return false;
            }
        }
        // The default is the position in the file: the third bone gets 2 if it gives no z.
        bone.z = integer(b, "z", static_cast<int>(a.bones.size()));
        if (auto it = b.FindMember("pivot"); it != b.MemberEnd()) {
            if (!it->value.IsArray() || it->value.Size() != 2 || !it->value[0].IsNumber() || !it->value[1].IsNumber()) {
                error = "bone " + bone.name + ": pivot must be [x, y]";
                return false;
            }
            bone.pivot = Vec2(it->value[0].GetFloat(), it->value[1].GetFloat());
        }
        if (auto it = b.FindMember("displays"); it != b.MemberEnd() && it->value.IsArray()) {
            for (const Json& d : it->value.GetArray())
                if (d.IsString()) bone.displays.emplace_back(d.GetString(), d.GetStringLength());
        }
        bone.rest = readPose(b, BonePose{});
        a.bones.push_back(std::move(bone));
    }
    return true;
}

// Needs the armature's bones complete, since the keyframe lists are sized and indexed by them. The
// movement is built locally and appended last, so a failure adds nothing.
bool readMovement(const Json& m, ArmatureData& a, float fileRate, std::string& error) {
    MovementData mv;
    mv.name = text(m, "name");
    if (mv.name.empty() || a.movement(mv.name)) {
        error = "movement without a name or named twice: \"" + mv.name + "\"";
        return false;
    }
    mv.duration = integer(m, "duration", -1);
    mv.frameRate = num(m, "frameRate", fileRate);
    // A missing duration arrives as -1 and fails with the negative ones, while 0 passes. The rate
    // is tested as a negated range so that NaN would fail too. A duration of 30 at rate 60 lasts
    // half a second.
    if (mv.duration < 0 || !(mv.frameRate > 0 && mv.frameRate <= kMaxFrameRate)) {
        error = "movement " + mv.name + ": needs a duration >= 0 frames and a frameRate in (0, 1000]";
        return false;
    }
    mv.loop = boolean(m, "loop", false);
    mv.blendFrames = std::max(0, integer(m, "blend", 0));
    // Every bone gets a list, empty if the movement does not mention it, so any bone index is
    // valid here.
    mv.boneFrames.resize(a.bones.size());
    if (auto it = m.FindMember("bones"); it != m.MemberEnd()) {
        if (!it->value.IsObject()) {
            error = "movement " + mv.name + ": bones must be an object";
            return false;
        }
        for (auto& entry : it->value.GetObject()) {
            int bone = a.boneIndex(entry.name.GetString());
            if (bone < 0 || !entry.value.IsArray()) {
                error = "movement " + mv.name + ": unknown bone " + entry.name.GetString();
                return false;
            }
            auto& frames = mv.boneFrames[static_cast<size_t>(bone)];
            for (const Json& k : entry.value.GetArray()) {
                if (!k.IsObject()) continue;
                BoneKeyframe key;
                key.frame = integer(k, "frame", 0);
                key.pose = readPose(k, a.bones[static_cast<size_t>(bone)].rest);
                key.tween = boolean(k, "tween", true);
                key.event = text(k, "event");
                frames.push_back(std::move(key));
            }
            // Stable, so keyframes on the same frame keep their file order. If the object names a
            // bone twice, the second list joins the first and the whole is sorted again.
            std::stable_sort(frames.begin(), frames.end(),
                             [](const BoneKeyframe& x, const BoneKeyframe& y) { return x.frame < y.frame; });
        }
    }
    a.movements.push_back(std::move(mv));
    return true;
}

// Case-sensitive, and something must precede the extension: "a.plist" is a sheet, ".plist" alone
// is not.
bool isSheet(const std::string& name) { return name.size() > 6 && name.compare(name.size() - 6, 6, ".plist") == 0; }

}  // namespace

int ArmatureData::boneIndex(const std::string& bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the movements vector, so adding a movement may leave it dangling.
const MovementData* ArmatureData::movement(const std::string& movementName) const {
    for (const MovementData& m : movements)
        if (m.name == movementName) return &m;
    return nullptr;
}

// On false both lists may already hold entries from before the error, so the caller must discard
// them. error should come in empty, as the movement loop tests it to see whether a reason was
// given.
bool ArmatureDataManager::parse(const std::string& json, const std::string& folder,
                                std::vector<RefPtr<ArmatureData>>& armatures, std::vector<std::string>& images,
                                std::string& error) {
    rapidjson::Document doc;
    // Iterative: a deeply nested damaged file must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
        error = std::string("JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    // IsObject comes first because the member lookup in text needs an object.
    if (!doc.IsObject() || text(doc, "format") != "cloudstep-armature") {
        error = "not a cloudstep-armature file";
        return false;
    }
    if (integer(doc, "version", 0) != 1) {
        error = "unsupported version";
        return false;
    }
    float fileRate = num(doc, "frameRate", 60);
    const Json& root = doc;  // const iterators compare without C++20's reversed-operator ambiguity
    if (auto it = root.FindMember("images"); it != root.MemberEnd() && it->value.IsArray()) {
        for (const Json& i : it->value.GetArray())
            if (i.IsString()) images.push_back(folder + i.GetString());
    }
    auto list = root.FindMember("armatures");
    if (list == root.MemberEnd() || !list->value.IsArray() || list->value.Empty()) {
        error = "no armatures";
        return false;
    }
    for (const Json& a : list->value.GetArray()) {
        if (!a.IsObject()) {
            error = "an armature is not an object";
            return false;
        }
        RefPtr<ArmatureData> data = makeRef<ArmatureData>();
        data->name = text(a, "name");
        data->folder = folder;
        if (data->name.empty()) {
            error = "armature without a name";
            return false;
        }
        auto box = a.FindMember("boundingBox");
        if (box == a.MemberEnd() || !box->value.IsArray() || box->value.Size() != 4) {
            error = "armature " + data->name + ": boundingBox must be [x, y, width, height]";
            return false;
        }
        for (const Json& v : box->value.GetArray()) {
            if (!v.IsNumber()) {
                error = "armature " + data->name + ": boundingBox must be numbers";
                return false;
            }
        }
        // A negative width or height becomes 0; the position may be negative.
        data->boundingBox = Rect(box->value[0].GetFloat(), box->value[1].GetFloat(), std::max(0.0f, box->value[2].GetFloat()),
                                 std::max(0.0f, box->value[3].GetFloat()));
        // A null value standing for absent bones: it is no array, so readBones reports the
        // armature as having none.
        static const Json none;
        auto bones = a.FindMember("bones");
        if (!readBones(bones == a.MemberEnd() ? none : bones->value, *data, error)) return false;
        if (auto it = a.FindMember("movements"); it != a.MemberEnd() && it->value.IsArray()) {
            for (const Json& m : it->value.GetArray()) {
                if (!m.IsObject() || !readMovement(m, *data, fileRate, error)) {
                    // readMovement sets a reason whenever it fails, so an empty error means the
                    // entry was no object.
                    if (error.empty()) error = "a movement is not an object";
                    return false;
                }
            }
        }
        armatures.push_back(data);
    }
    return true;
}

namespace {
std::unique_ptr<ArmatureDataManager>& managerInstance() {
    static std::unique_ptr<ArmatureDataManager> instance;
    return instance;
}
}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    auto& instance = managerInstance();
    if (!instance) instance.reset(new ArmatureDataManager());
    return instance.get();
}

void ArmatureDataManager::destroyInstance() { managerInstance().reset(); }

// The count and the key belong to the resolved path, so two spellings that resolve alike share one
// entry.
bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty()) {
        if (reported_.insert(path).second) log("ArmatureDataManager: %s: file not found", path.c_str());
        return false;
    }
    if (auto it = files_.find(full); it != files_.end()) {
        ++it->second.count;
        return true;
    }
    std::string folder;
    // Keeps the slash, since parse simply joins folder and image name: "maps/a.ExportJson" gives
    // "maps/", a bare file name gives "".
    if (auto slash = path.rfind('/'); slash != std::string::npos) folder = path.substr(0, slash + 1);
    std::vector<RefPtr<ArmatureData>> armatures;
    FileEntry entry;
    std::string error;
    if (!parse(fu->getStringFromFile(full), folder, armatures, entry.images, error)) {
        // The reason is part of the key, so a different complaint about the same file is still
        // logged.
        if (reported_.insert(path + '\n' + error).second) log("ArmatureDataManager: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    for (const std::string& image : entry.images) {
        // A new image starts at 0, so the first user loads it and later ones just raise the count.
        if (imageUsers_[image]++ > 0) continue;
        bool ok = isSheet(image) ? SpriteFrameCache::getInstance()->addSpriteFramesWithFile(image)
                                 : TextureCache::getInstance()->addImage(image) != nullptr;
        // A picture that fails to load does not fail the file, and its use stays counted so that
        // removal balances.
        if (!ok) log("ArmatureDataManager: %s: image %s not loaded", path.c_str(), image.c_str());
    }
    for (const RefPtr<ArmatureData>& a : armatures) {
        armatures_[a->name] = a;  // a later file may redefine an armature
        // The latest file to define a name becomes its owner, which decides who may remove it.
        ownerOf_[a->name] = full;
        entry.armatures.push_back(a->name);
    }
    entry.count = 1;
    files_[full] = std::move(entry);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    auto it = files_.find(full);
    // An unknown file is ignored. A file added twice goes from 2 to 1 here and stays loaded.
    if (it == files_.end() || --it->second.count > 0) return;
    for (const std::string& name : it->second.armatures) {
        auto owner = ownerOf_.find(name);
        // If a later file has redefined the name, it owns the entry and this removal must leave it
        // alone.
        if (owner != ownerOf_.end() && owner->second == full) {
            ownerOf_.erase(owner);
            armatures_.erase(name);
        }
    }
    for (const std::string& image : it->second.images) {
        auto users = imageUsers_.find(image);
        if (users == imageUsers_.end() || --users->second > 0) continue;
        imageUsers_.erase(users);
        if (isSheet(image)) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(image);
        else TextureCache::getInstance()->removeTextureForKey(image);
    }
    // Last, because both loops above read their lists from this entry.
    files_.erase(it);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& path) const {
    return files_.count(FileUtils::getInstance()->fullPathForFilename(path)) > 0;
}

// The registry keeps its own reference; a caller that needs the data beyond a removal must hold
// one too.
ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second.get();
}

}  // namespace engine
