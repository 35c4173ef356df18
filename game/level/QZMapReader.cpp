#include "game/level/QZMapReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include <rapidjson/document.h>

#include "engine/files/FileUtils.h"

namespace {

using JsonValue = rapidjson::Value;

std::unique_ptr<QZMapReader>& instanceSlot() {
    static std::unique_ptr<QZMapReader> instance;
    return instance;
}

// Positions beyond this are nonsense in any level; keeping them bounded keeps
// every later float-to-int conversion of a position defined.
constexpr double kMaxPosition = 1.0e6;

const JsonValue* findMember(const JsonValue& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Integer keys take only JSON integers that fit 32 bits; anything else leaves
// the default.
void readInt(const JsonValue& object, const char* key, int& out) {
    const JsonValue* v = findMember(object, key);
    if (v && v->IsInt()) out = v->GetInt();
}

bool readIntPositive(const JsonValue& object, const char* key, bool fallback) {
    const JsonValue* v = findMember(object, key);
    if (!v) return fallback;
    if (v->IsInt64()) return v->GetInt64() > 0;
    if (v->IsUint64()) return true;
    return fallback;
}

float toPosition(const JsonValue& v) {
    return static_cast<float>(std::clamp(v.GetDouble(), -kMaxPosition, kMaxPosition));
}

// Read as a float, then truncated toward zero.
int toExtent(const JsonValue& v) { return static_cast<int>(std::trunc(toPosition(v))); }

void readNode(const JsonValue& object, MapNodeData& node) {
    // Nodes use single-letter keys; a single walk over the members is cheaper
    // than ten lookups. A repeated key keeps its first value, as a lookup of the
    // top-level keys does, whatever that value holds.
    unsigned seen = 0;
    for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
        if (m->name.GetStringLength() != 1) continue;
        const char key = m->name.GetString()[0];
        if (key < 'a' || key > 'j') continue;
        const unsigned bit = 1u << (key - 'a');
        if (seen & bit) continue;
        seen |= bit;
        const JsonValue& v = m->value;
        switch (key) {
        case 'a':
            if (v.IsInt()) node.blockId = v.GetInt();
            break;
        case 'b':
            if (v.IsString()) node.frameName.assign(v.GetString(), v.GetStringLength());
            break;
        case 'c':
            if (v.IsInt()) node.type = v.GetInt();
            break;
        case 'd':
            if (v.IsNumber()) node.gridX = toPosition(v);
            break;
        case 'e':
            if (v.IsNumber()) node.gridY = toPosition(v);
            break;
        case 'f':
            if (v.IsInt64()) node.isMoving = v.GetInt64() > 0;
            else if (v.IsUint64()) node.isMoving = true;
            break;
        case 'g':
            if (v.IsInt()) node.direction = v.GetInt();
            break;
        case 'h':
            if (v.IsNumber()) node.range1 = toExtent(v);
            break;
        case 'i':
            if (v.IsNumber()) node.range2 = toExtent(v);
            break;
        case 'j':
            if (v.IsInt()) node.zOrder = v.GetInt();
            break;
        default:
            break;
        }
    }
}

}  // namespace

QZMapReader* QZMapReader::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new QZMapReader());
    return slot.get();
}

void QZMapReader::releaseInstance() { instanceSlot().reset(); }

std::string QZMapReader::mapFileName(int mapIndex, int pieceIndex, int variant) {
    char name[64];
    std::snprintf(name, sizeof name, "maps/map_%d_%d_%d.qzmap", mapIndex, pieceIndex, variant);
    return name;
}

MapData* QZMapReader::readMapData(const char* path) {
    if (!path || !*path) return nullptr;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    return readMapDataFromString(text.data(), text.size());
}

MapData* QZMapReader::readMapDataFromString(const char* text, size_t length) {
    if (!text || length == 0) return nullptr;
    // The parser would take an embedded NUL for the end of the text and accept
    // what precedes it; such a file is not JSON.
    if (std::memchr(text, '\0', length)) return nullptr;
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested hostile file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (doc.HasParseError() || !doc.IsObject()) return nullptr;

    MapData* piece = MapData::create();
    if (!piece) return nullptr;
    readInt(doc, "grid_count_x", piece->gridCountX);
    readInt(doc, "grid_count_y", piece->gridCountY);
    // A piece never exceeds its 100 x 30 grid, whatever the file claims.
    piece->gridCountX = std::clamp(piece->gridCountX, 0, MapData::kMaxGridCountX);
    piece->gridCountY = std::clamp(piece->gridCountY, 0, MapData::kMaxGridCountY);
    piece->isBossMap = readIntPositive(doc, "isbossmap", false);

    const JsonValue* layers = findMember(doc, "layers");
    if (!layers || !layers->IsArray() || layers->Empty() || !(*layers)[0].IsObject()) return piece;
    const JsonValue* nodes = findMember((*layers)[0], "nodes");
    if (!nodes || !nodes->IsArray()) return piece;

    for (const JsonValue& element : nodes->GetArray()) {
        if (!element.IsObject()) continue;  // not a node: skipped
        engine::RefPtr<MapNodeData> node = engine::makeRef<MapNodeData>();
        if (!node->init()) continue;
        readNode(element, *node);
        piece->addAMapNode(node.get());
    }
    return piece;
}
