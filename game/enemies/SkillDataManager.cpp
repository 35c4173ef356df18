#include "game/enemies/SkillDataManager.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/files/FileUtils.h"

namespace {

std::unique_ptr<SkillDataManager>& instanceSlot() {
    static std::unique_ptr<SkillDataManager> slot;
    return slot;
}

// A member read as a 32-bit integer; missing or not a number reads 0, and a
// number outside the integer range is clamped rather than trusted.
int32_t readInt(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    if (v.IsInt()) return v.GetInt();
    if (!v.IsNumber()) return 0;
    const double d = v.GetDouble();
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

}  // namespace

SkillDataManager* SkillDataManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new SkillDataManager());
        slot->loadSkillData();
    }
    return slot.get();
}

void SkillDataManager::releaseInstance() { instanceSlot().reset(); }

void SkillDataManager::loadSkillData() {
    skills_.clear();
    loadSkillDataFromString(engine::FileUtils::getInstance()->getStringFromFile(kFileName));
}

void SkillDataManager::loadSkillDataFromString(const std::string& text) {
    skills_.clear();
    if (text.empty()) return;

    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());  // deep nesting cannot overflow the stack
    if (doc.HasParseError() || !doc.IsObject()) return;

    const rapidjson::Value& root = doc;
    const auto skills = root.FindMember("skills");
    if (skills == root.MemberEnd() || !skills->value.IsArray()) return;

    for (const rapidjson::Value& entry : skills->value.GetArray()) {
        if (!entry.IsObject()) continue;  // not a record: nothing to read from it
        SkillData* data = SkillData::create();
        data->setId(readInt(entry, "s_id"));
        data->setInterval(readInt(entry, "s_interval"));
        data->setDuring(readInt(entry, "s_during"));
        skills_[data->getId()] = data;  // a repeated id keeps the later record
    }
}

SkillData* SkillDataManager::getSkillDataById(int id) const {
    const auto it = skills_.find(id);
    return it == skills_.end() ? nullptr : it->second.get();
}
