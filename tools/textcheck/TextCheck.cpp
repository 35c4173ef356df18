/*
 * Compares the texts of a language with a table of expected keys and with the English texts. The
 * key table becomes a list of KeySpec and each property list a map from key to text; checkTexts
 * then joins them by key. One placeholder parser serves both the table and the texts, so their
 * conversions come out in the same form and can be compared directly. The table parser stops at
 * its first error, while the other steps gather as many problems as they can.
 */
#include "tools/textcheck/TextCheck.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace textcheck {

namespace {

std::string join(const std::vector<std::string>& v) {
    if (v.empty()) return "none";
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Takes the sequence length from the lead byte, then requires 10xxxxxx in the bytes that follow.
// C3 A9 passes as a two-byte sequence; C3 alone fails the length test before anything past the end
// is read.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

// Walks each conversion in printf order: flags, width, precision, length, conversion letter.
// "%-*.2lf" yields "%*" and then "%lf". After a complete conversion i rests on its letter, and the
// loop's own increment moves past it.
Placeholders parsePlaceholders(std::string_view text) {
    Placeholders out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        const std::size_t start = i++;
        if (i < text.size() && text[i] == '%') continue;
        auto bad = [&](const std::string& why) {
            out.errors.push_back(why + " at byte " + std::to_string(start));
        };
        std::size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // Digits followed by '$' select an argument by number, as in "%1$s". That is recorded as
        // an error and adds no conversion.
        if (i < text.size() && text[i] == '$' && i > digits) {
            bad("positional placeholder");
            continue;
        }
        // The digits just scanned may be flags and width instead, so go back and read them again:
        // in "%05d" the 0 is a flag and the 5 a width.
        i = digits;
        while (i < text.size() && std::strchr("-+ #0'", text[i])) ++i;
        if (i < text.size() && text[i] == '*') {
            out.conversions.push_back("%*");
            ++i;
        }
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (i < text.size() && text[i] == '*') {
                out.conversions.push_back("%*");
                ++i;
            }
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        std::string length;
        while (i < text.size() && std::strchr("hlLqjzt", text[i])) length += text[i++];
        if (i >= text.size() || !std::strchr("diouxXeEfFgGaAcspn", text[i])) {
            bad("incomplete placeholder");
            // In "%l%d" the second '%' ends the first attempt; stepping back lets the loop start
            // there and still find "%d".
            --i;  // let the loop look at this character again
            continue;
        }
        const char conv = text[i] == 'i' ? 'd' : text[i];
        out.conversions.push_back("%" + length + conv);
    }
    return out;
}

bool parseKeyTable(std::string_view text, std::vector<KeySpec>& keys, std::string& error) {
    keys.clear();
    std::set<std::string> seen;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut is made at the first '#' wherever it stands, so neither a key nor a placeholder
        // can contain one.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key, ph;
        if (!(words >> key)) continue;
        std::vector<std::string> conversions;
        while (words >> ph) {
            const Placeholders p = parsePlaceholders(ph);
            // Each word must hold exactly one conversion. "%*d" is refused because it counts as
            // two, "%*" and "%d".
            if (!p.errors.empty() || p.conversions.size() != 1) {
                error = "line " + std::to_string(lineNo) + ": '" + ph + "' is not one placeholder";
                return false;
            }
            conversions.push_back(p.conversions[0]);
        }
        std::vector<std::string> names{key};
        // Expands "level{1..3}_name" to level1_name, level2_name and level3_name, all with the
        // same placeholders. Both numbers must fill their side of the dots completely and be in
        // ascending order, so "{1..x}" and "{3..1}" are refused. Only the first braces are
        // expanded; text after them is copied as it stands.
        if (const auto open = key.find('{'); open != std::string::npos) {
            const auto dots = key.find("..", open), close = key.find('}', open);
            int from = 0, to = -1;
            const bool ok = dots != std::string::npos && close != std::string::npos && dots < close &&
                            std::from_chars(key.data() + open + 1, key.data() + dots, from).ptr == key.data() + dots &&
                            std::from_chars(key.data() + dots + 2, key.data() + close, to).ptr == key.data() + close &&
                            from <= to;
            if (!ok) {
                error = "line " + std::to_string(lineNo) + ": bad range in '" + key + "'";
                return false;
            }
            names.clear();
            for (int n = from; n <= to; ++n)
                names.push_back(key.substr(0, open) + std::to_string(n) + key.substr(close + 1));
        }
        for (auto& name : names) {
            // The set covers the whole table, so a key listed singly also collides with the same
            // key produced by a range. It stores its own copy, which is why name can be moved
            // afterwards.
            if (!seen.insert(name).second) {
                error = "line " + std::to_string(lineNo) + ": key '" + name + "' listed twice";
                return false;
            }
            keys.push_back({std::move(name), conversions});
        }
    }
    // With no keys checkTexts would have nothing to report as an error, so an empty table counts
    // as a failure.
    if (keys.empty()) {
        error = "the key table is empty";
        return false;
    }
    return true;
}

bool parsePlist(std::string_view xml, TextTable& texts, std::vector<std::string>& problems) {
    texts.clear();
    // The caller's list may already hold problems from other files; success means that this call
    // added none.
    const std::size_t before = problems.size();
    pugi::xml_document doc;
    const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    if (!res) {
        problems.push_back(std::string("XML error at byte ") + std::to_string(res.offset) + ": " + res.description());
        return false;
    }
    // Asking a null pugixml node for a child gives another null node, so one test covers both
    // levels.
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        problems.push_back("the root is not <plist><dict>");
        return false;
    }
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "key") != 0) {
            problems.push_back(std::string("<") + n.name() + "> where a <key> was expected");
            continue;
        }
        const std::string key = n.text().get();
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) {
            problems.push_back("key '" + key + "' has no value");
            break;
        }
        // Moves the loop onto the value so that its next step lands after the pair. This happens
        // before the type check, so a value of the wrong type is skipped instead of being reported
        // again as a misplaced key.
        n = v;
        const std::string type = v.name();
        if (type != "string" && type != "integer" && type != "real") {
            problems.push_back("key '" + key + "' holds a <" + type + ">, not a text");
            continue;
        }
        const std::string value = v.text().get();
        if (!validUtf8(value)) problems.push_back("key '" + key + "' is not valid UTF-8");
        // emplace keeps the first text when a key is repeated.
        if (!texts.emplace(key, value).second) problems.push_back("key '" + key + "' appears twice");
    }
    return problems.size() == before;
}

bool readPlist(const std::string& path, TextTable& texts, std::vector<std::string>& problems) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        problems.push_back("cannot read " + path);
        // Clears the table here too, so a failed read cannot leave another file's texts in it.
        texts.clear();
        return false;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return parsePlist(ss.str(), texts, problems);
}

Report checkTexts(const std::vector<KeySpec>& keys, const TextTable& texts, const TextTable& english) {
    Report r;
    std::set<std::string> known;
    for (const auto& entry : keys) {
        // Recorded before the lookups, so a key with a missing or faulty text still counts as
        // known below.
        known.insert(entry.key);
        const auto it = texts.find(entry.key);
        if (it == texts.end()) {
            r.errors.push_back("missing key '" + entry.key + "'");
            continue;
        }
        if (it->second.empty()) {
            r.errors.push_back("key '" + entry.key + "' has an empty text");
            continue;
        }
        const Placeholders mine = parsePlaceholders(it->second);
        const auto en = english.find(entry.key);
        const Placeholders ref = en != english.end() ? parsePlaceholders(en->second) : Placeholders{};
        // A text shown as is may hold a literal '%' ("50 %"); only texts used
        // as formats, by the table or by the English text, are checked.
        if (entry.placeholders.empty() && ref.conversions.empty()) continue;
        for (const auto& e : mine.errors) r.errors.push_back("key '" + entry.key + "': " + e);
        // The comparison includes order, because printf takes its arguments in sequence: "%s %d"
        // does not match "%d %s". A text that differs from both the table and the English gets an
        // error for each.
        if (mine.conversions != entry.placeholders)
            r.errors.push_back("key '" + entry.key + "' has placeholders " + join(mine.conversions) + ", the game passes " +
                               join(entry.placeholders));
        if (en != english.end() && mine.conversions != ref.conversions)
            r.errors.push_back("key '" + entry.key + "' has placeholders " + join(mine.conversions) +
                               ", the English text has " + join(ref.conversions));
    }
    // The reverse check: texts whose key is not in the table only give warnings.
    for (const auto& [key, value] : texts)
        if (!known.count(key)) r.warnings.push_back("key '" + key + "' is not used by the game");
    return r;
}

}  // namespace textcheck
