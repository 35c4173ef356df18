// The skill table is a plain file in the install: no content may crash the
// loader or leave records that cannot be read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/enemies/SkillDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SkillDataManager* manager = SkillDataManager::getInstance();
    manager->loadSkillDataFromString(std::string(reinterpret_cast<const char*>(data), size));
    long sum = static_cast<long>(manager->getSkillCount());
    for (int id : {0, 1, 1006, 1015, 1024, -1}) {
        if (SkillData* s = manager->getSkillDataById(id)) sum += s->getInterval() + s->getDuring() + s->getId();
    }
    (void)sum;
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
