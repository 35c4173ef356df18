/*
 * Turns a level piece into JSON text and back, and builds and reads the names of level files.
 * toJson leaves out node members that hold their default, and parsePiece starts each node from
 * those same defaults, so the two must change together. parsePiece gives up at once on text it
 * cannot walk through, but gathers the faults inside readable nodes so that one pass reports them
 * together. The helpers before them fix how numbers and strings are spelled and measure nesting
 * ahead of the parser.
 */
#include "game/level/LevelPiece.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>

namespace levels {

namespace {

// Writes the shortest form after rounding to hundredths: 2.5 gives "2.5", 1.999 gives "2", and
// -0.001 gives "0" because the cast to an integer drops the sign of a negative zero.
std::string number(double v) {
    // A number no piece holds (a damaged or hand-made file) is written as it
    // was read, in full: rounding it, or making an integer of it, would change it.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) {
        char big[40];
        // Seventeen significant digits read back as the same double. JSON has no spelling for
        // infinity or NaN, so those become 0.
        std::snprintf(big, sizeof big, "%.17g", std::isfinite(v) ? v : 0.0);
        return big;
    }
    // Two decimals are enough for cell positions (halves, fifths, hundredths).
    const double r = std::round(v * 100.0) / 100.0;
    // Handling whole numbers here also guards the trimming loop below: what passes has a digit
    // other than 0 after the point, so trimming stops before it reaches the point.
    if (r == std::floor(r)) return std::to_string(static_cast<long long>(r));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
}

// Escapes what JSON forbids inside a string: a"b is written with a backslash before the inner
// quote. Other bytes are copied unchanged, so UTF-8 text survives.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// A piece nests five deep (root, layers, layer, nodes, node); far deeper
// is a damaged or hostile file, refused before it is parsed.
constexpr int kMaxNesting = 32;

// How deep the arrays and objects of `text` nest (brackets in strings do not count).
int nesting(const std::string& text) {
    // The result is the greatest depth reached, so [[{}]] gives 3. Brackets are not matched
    // against each other; that is left to the parser.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

// Writes members in a fixed order. A negative map number is left out, which parsePiece reads back
// as -1.
std::string toJson(const Piece& piece) {
    std::string s = "{\"grid_count_x\":" + std::to_string(piece.columns) +
                    ",\"grid_count_y\":" + std::to_string(piece.rows) +
                    ",\"isbossmap\":" + (piece.boss ? "1" : "0") +
                    (piece.map >= 0 ? ",\"map\":" + std::to_string(piece.map) : std::string()) + ",\"layers\":[{\"nodes\":[";
    bool first = true;
    for (const Node& n : piece.nodes) {
        s += first ? "\n" : ",\n";
        first = false;
        s += "{\"a\":" + std::to_string(n.id) + ",\"b\":" + quoted(n.frame) + ",\"c\":" + std::to_string(n.type) +
             ",\"d\":" + number(n.x) + ",\"e\":" + number(n.y);
        // This and the next three members are written only when they differ from the defaults in
        // Node. Changing a default there changes the meaning of files already written.
        if (n.moving) s += ",\"f\":" + std::to_string(n.moving);
        if (n.direction != 4) s += ",\"g\":" + std::to_string(n.direction);
        if (n.range1 != 0) s += ",\"h\":" + number(n.range1);
        if (n.range2 != 0) s += ",\"i\":" + number(n.range2);
        s += ",\"j\":" + std::to_string(n.z) + "}";
    }
    s += "\n]}]}\n";
    return s;
}

bool parsePiece(const std::string& text, Piece& out, std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success is judged by whether this call added
    // to it.
    const size_t before = errors.size();
    if (nesting(text) > kMaxNesting) {
        errors.push_back("nested more than " + std::to_string(kMaxNesting) + " deep: not a level piece");
        return false;
    }
    rapidjson::Document doc;
    // Iterative: however deep, parsing never runs out of stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        errors.push_back("not strict JSON at byte " + std::to_string(doc.GetErrorOffset()) + ": " +
                         rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        errors.push_back("the root is not an object");
        return false;
    }
    // Until here a failure leaves the caller's piece untouched. From here on, a false result can
    // leave it partly filled.
    out = Piece{};
    // A missing key counts as a fault just like a wrong type, and the target keeps the value it
    // had.
    auto intMember = [&](const char* key, int& v) {
        if (!doc.HasMember(key) || !doc[key].IsInt()) {
            errors.push_back(std::string("\"") + key + "\" must be an integer");
            return;
        }
        v = doc[key].GetInt();
    };
    int boss = 0;
    intMember("grid_count_x", out.columns);
    intMember("grid_count_y", out.rows);
    intMember("isbossmap", boss);
    out.boss = boss > 0;
    if (boss != 0 && boss != 1) errors.push_back("\"isbossmap\" must be 0 or 1");
    // Optional: without the key the piece keeps -1, but a key of the wrong type is still a fault.
    if (doc.HasMember("map")) {
        if (doc["map"].IsInt()) out.map = doc["map"].GetInt();
        else errors.push_back("\"map\" must be an integer");
    }
    // The tests run left to right, so the first element is looked at only once the array is known
    // to hold one. Further layers are not read.
    if (!doc.HasMember("layers") || !doc["layers"].IsArray() || doc["layers"].Empty() ||
        !doc["layers"][0].IsObject()) {
        errors.push_back("\"layers\" must be an array whose first element is an object");
        return false;
    }
    const auto& layer = doc["layers"][0];
    if (!layer.HasMember("nodes") || !layer["nodes"].IsArray()) {
        errors.push_back("the first layer has no \"nodes\" array");
        return false;
    }
    int index = 0;
    for (const auto& v : layer["nodes"].GetArray()) {
        // The index also counts elements that are not objects, so the number in a message is the
        // position in the file's array.
        const std::string where = "node " + std::to_string(index++) + ": ";
        if (!v.IsObject()) {
            errors.push_back(where + "not an object");
            continue;
        }
        Node n;
        // Walking over the members, rather than looking up known keys, is what brings unknown ones
        // to light. An absent key is no fault and leaves the default, and of a repeated key the
        // last value wins.
        for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
            const std::string key = m->name.GetString();
            const auto& val = m->value;
            auto needInt = [&](int& field) {
                if (val.IsInt()) field = val.GetInt();
                else errors.push_back(where + "\"" + key + "\" must be an integer");
            };
            // Accepts integers too, whereas needInt refuses 3.0 because the parser keeps it as a
            // double.
            auto needNumber = [&](double& field) {
                if (val.IsNumber()) field = val.GetDouble();
                else errors.push_back(where + "\"" + key + "\" must be a number");
            };
            if (key == "a") needInt(n.id);
            else if (key == "b") {
                if (val.IsString()) n.frame = val.GetString();
                else errors.push_back(where + "\"b\" must be a string");
            } else if (key == "c") needInt(n.type);
            else if (key == "d") needNumber(n.x);
            else if (key == "e") needNumber(n.y);
            else if (key == "f") needInt(n.moving);
            else if (key == "g") needInt(n.direction);
            else if (key == "h") needNumber(n.range1);
            else if (key == "i") needNumber(n.range2);
            else if (key == "j") needInt(n.z);
            else errors.push_back(where + "unknown key \"" + key + "\"");
        }
        out.nodes.push_back(n);
    }
    return errors.size() == before;
}

std::string mapFileName(int map, int piece, int variant) {
    return "map_" + std::to_string(map) + "_" + std::to_string(piece) + "_" + std::to_string(variant) + ".qzmap";
}

bool parseMapFileName(const std::string& name, int& map, int& piece, int& variant) {
    // The whole name has to match. A leading zero is accepted, so piece "07" reads as 7, though
    // mapFileName would write "7". Whether such a map or variant exists is not checked here.
    static const std::regex re(R"(map_(\d)_(\d{1,2})_(\d)\.qzmap)");
    std::smatch m;
    if (!std::regex_match(name, m, re)) return false;
    // The pattern lets through one or two digits, so the conversions cannot fail or overflow. The
    // outputs are written only after a match.
    map = std::stoi(m[1]);
    piece = std::stoi(m[2]);
    variant = std::stoi(m[3]);
    return true;
}

}  // namespace levels
