// cloudstep-skillcheck: checks the enemy skill table before it ships, since
// the game quietly treats a broken table as "no enemy uses its skill".
//   cloudstep-skillcheck FILE ID...   (the ids every enemy with a skill needs)
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// Returns 2 for wrong usage, 1 for any problem with the file and 0 otherwise. Faults in single
// skills are counted and not fatal, so one run lists them all.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cloudstep-skillcheck FILE [ID...]\n");
        return 2;
    }
    const char* path = argv[1];
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return 1;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deep nesting in the file cannot exhaust the call
    // stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        std::fprintf(stderr, "%s: JSON error at byte %zu: %s\n", path, doc.GetErrorOffset(),
                     rapidjson::GetParseError_En(doc.GetParseError()));
        return 1;
    }
    // The order matters: HasMember may only be asked of an object, and the member must exist
    // before its type is tested.
    if (!doc.IsObject() || !doc.HasMember("skills") || !doc["skills"].IsArray()) {
        std::fprintf(stderr, "%s: the root must be an object with a \"skills\" array\n", path);
        return 1;
    }
    int errors = 0;
    std::set<int> ids;
    int index = 0;
    for (const auto& s : doc["skills"].GetArray()) {
        // On failure out keeps its value, so the caller's variables must start at 0.
        auto field = [&](const char* name, int& out) {
            if (!s.IsObject() || !s.HasMember(name) || !s[name].IsInt() || s[name].GetInt() < 0) {
                std::fprintf(stderr, "%s: skill %d: \"%s\" must be a whole number >= 0\n", path, index, name);
                ++errors;
                return false;
            }
            out = s[name].GetInt();
            return true;
        };
        int id = 0, interval = 0, during = 0;
        // An id is recorded only when its field is valid; insert reports false for one already
        // seen.
        if (field("s_id", id) && !ids.insert(id).second) {
            std::fprintf(stderr, "%s: skill id %d appears twice\n", path, id);
            ++errors;
        }
        field("s_interval", interval);
        field("s_during", during);
        // An interval of 0 with a duration of 5 passes. Rejected fields count as 0 here, so a
        // skill lacking both gets this message as well.
        if (interval + during == 0) {
            // Both zero would restart the skill every frame.
            std::fprintf(stderr, "%s: skill %d: interval and duration are both 0\n", path, index);
            ++errors;
        }
        ++index;
    }
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long id = std::strtol(argv[i], &end, 10);
        // The whole argument must be a number: "12x" stops at the x and is reported even when
        // skill 12 exists.
        if (*end != '\0' || !ids.count(static_cast<int>(id))) {
            std::fprintf(stderr, "%s: skill id %s is missing\n", path, argv[i]);
            ++errors;
        }
    }
    return errors ? 1 : 0;
}
