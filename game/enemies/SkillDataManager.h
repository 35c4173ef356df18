#pragma once
#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "game/enemies/SkillData.h"

// The enemy skill table "jsons/npc_skills.json", read once and looked up by
// skill id. Any fault in the file (missing, bad JSON, wrong shape) gives an
// empty table: enemies then never use their skills.
class SkillDataManager {
public:
    static constexpr const char* kFileName = "jsons/npc_skills.json";

    // Created and loaded on first use.
    static SkillDataManager* getInstance();
    // Tests drop the table so the next getInstance reads the file again.
    static void releaseInstance();

    // (Re)builds the table from the file.
    void loadSkillData();
    // The same from text already in memory.
    void loadSkillDataFromString(const std::string& text);

    // nullptr when the id has no record.
    SkillData* getSkillDataById(int id) const;
    size_t getSkillCount() const { return skills_.size(); }

private:
    SkillDataManager() = default;

    std::map<int, engine::RefPtr<SkillData>> skills_;
};
